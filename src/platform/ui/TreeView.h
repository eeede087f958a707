#pragma once
// A tree of folders and leaves shown as indented rows: the visible nodes, depth first, with the
// children of expanded folders. Clicking a row selects its node; clicking a folder also opens or
// closes it.
#include "platform/engine/core/Event.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TreeNode.h"

namespace plat {

class TreeView : public Selectable {
public:
    KORVANE_COMPONENT(TreeView)
    static void DescribeFields(TypeBuilder<TreeView>& t);

    float itemHeight = 30;
    float indent = 20;

    // The root itself is not shown; its children are the top rows.
    const TreeNode& root() const { return root_; }
    // Replaces the tree and drops the selection.
    void SetRoot(TreeNode root);

    const TreeNode* selected() const { return selected_; }
    // Selects a node of this tree (null: none); listeners hear of a change. They must not
    // replace the tree while they are being told.
    void Select(const TreeNode* node);
    Event<const TreeNode&> onSelectedChanged;
    void SetExpanded(const TreeNode* node, bool expanded);

    int visibleRowCount() const;
    // The node shown in a row, and how deep it is (0 for the top rows); null past the end.
    const TreeNode* NodeAtRow(int row, int* depth = nullptr) const;
    // The row showing a node, -1 when it is hidden.
    int RowOf(const TreeNode* node) const;
    Rect RowRect(int row) const;

    void OnPointerClick(const PointerEventData& e) override;

private:
    TreeNode root_;
    const TreeNode* selected_ = nullptr;
};

}  // namespace plat
