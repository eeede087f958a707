#pragma once
// One node of a tree view: a folder when it has children, a leaf otherwise.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct TreeNode {
    std::string name;
    bool isExpanded = true;
    bool isVisible = true;
    std::vector<TreeNode> children;

    TreeNode() = default;
    explicit TreeNode(std::string n) : name(std::move(n)) {}

    bool isFolder() const { return !children.empty(); }
    // The first child of that name, else a new one at the end, so order is first-met order.
    TreeNode& FindOrAddChild(std::string_view childName);
    TreeNode& AddChild(std::string childName);
    const TreeNode* FindChild(std::string_view childName) const;
};

}  // namespace plat
