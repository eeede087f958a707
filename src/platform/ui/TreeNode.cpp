/*
 * Finds and appends direct children by exact name, searching in order.
 */
#include "platform/ui/TreeNode.h"

namespace plat {

TreeNode& TreeNode::FindOrAddChild(std::string_view childName) {
    for (TreeNode& c : children) {
        if (c.name == childName) return c;
    }
    return AddChild(std::string(childName));
}

TreeNode& TreeNode::AddChild(std::string childName) {
    // Growing the vector can move the siblings, so references and pointers taken to them earlier
    // may dangle.
    children.emplace_back(std::move(childName));
    return children.back();
}

const TreeNode* TreeNode::FindChild(std::string_view childName) const {
    for (const TreeNode& c : children) {
        if (c.name == childName) return &c;
    }
    return nullptr;
}

}  // namespace plat
