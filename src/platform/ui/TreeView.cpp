/*
 * Shows a tree as numbered rows and turns clicks into selection and folding. EachRow alone decides
 * which nodes have rows and in what order; counting, row lookup and reverse lookup all use it, so
 * their numbers agree. Nodes are known by address: selected_ points into root_, and Owns rejects
 * pointers from elsewhere.
 */
#include "platform/ui/TreeView.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
namespace {

// Walks the shown rows depth first; stops when visit returns true.
template <class F>
bool EachRow(const TreeNode& parent, int depth, int& row, F&& visit) {
    for (const TreeNode& n : parent.children) {
        // A hidden node takes no row number, and its whole subtree is skipped.
        if (!n.isVisible) continue;
        // With an open folder A holding B, followed by C, the rows are A 0, B 1, C 2; closing A
        // makes C row 1.
        if (visit(n, depth, row++)) return true;
        if (n.isExpanded && EachRow(n, depth + 1, row, visit)) return true;
    }
    return false;
}

bool Owns(const TreeNode& parent, const TreeNode* node) {
    for (const TreeNode& n : parent.children) {
        // Only addresses are compared, and hidden or collapsed branches are searched too.
        if (&n == node || Owns(n, node)) return true;
    }
    return false;
}
}  // namespace

void TreeView::DescribeFields(TypeBuilder<TreeView>& t) {
    DescribeSelectableFields(t);
    t.Field("itemHeight", &TreeView::itemHeight);
    t.Field("indent", &TreeView::indent);
}

void TreeView::SetRoot(TreeNode root) {
    root_ = std::move(root);
    // It pointed into the old nodes, which are gone; listeners are not told.
    selected_ = nullptr;
}

void TreeView::Select(const TreeNode* node) {
    if (node && !Owns(root_, node)) return;
    if (node == selected_) return;
    selected_ = node;
    if (node) onSelectedChanged.Raise(*node);
}

void TreeView::SetExpanded(const TreeNode* node, bool expanded) {
    if (node && Owns(root_, node)) const_cast<TreeNode*>(node)->isExpanded = expanded;
}

int TreeView::visibleRowCount() const {
    int row = 0;
    EachRow(root_, 0, row, [](const TreeNode&, int, int) { return false; });
    return row;
}

const TreeNode* TreeView::NodeAtRow(int row, int* depth) const {
    const TreeNode* found = nullptr;
    int at = 0;
    EachRow(root_, 0, at, [&](const TreeNode& n, int d, int r) {
        if (r != row) return false;
        found = &n;
        if (depth) *depth = d;
        return true;
    });
    return found;
}

int TreeView::RowOf(const TreeNode* node) const {
    int found = -1, at = 0;
    EachRow(root_, 0, at, [&](const TreeNode& n, int, int r) {
        if (&n != node) return false;
        found = r;
        return true;
    });
    return found;
}

Rect TreeView::RowRect(int row) const {
    RectTransform* rt = rectTransform();
    return rt ? RowLayout::RowRect(rt->rect(), 0, itemHeight, row) : Rect{};
}

void TreeView::OnPointerClick(const PointerEventData& e) {
    if (!IsInteractable() || !rectTransform()) return;
    int row = RowLayout::RowAt(rectTransform()->rect(), 0, itemHeight, visibleRowCount(), LocalPoint(e));
    const TreeNode* node = NodeAtRow(row);
    if (!node) return;
    // Folding comes first, so selection listeners see the new state, and a folder already selected
    // still folds.
    if (node->isFolder()) SetExpanded(node, !node->isExpanded);
    Select(node);
}

void TreeView::Register(TypeRegistry& types) {
    plat::Register<TreeView>(types, &TreeView::DescribeFields);
}

}  // namespace plat
