/*
 * Checks a tree view and a list view through simulated row clicks, comparing the rows and the
 * selection events with exact lists. One helper builds a tree from folder paths; another flattens
 * what the view shows into one string per row, with a dot for each level of depth. Order, nesting
 * and closed folders can then be checked in a single comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

using namespace plat;

namespace {

class ListTest : public uitest::UiTest {
protected:
    ListTest() : canvas(MakeCanvas("C", {0, 0, 2})) {}
    Canvas* canvas;
};

// Folders from each page's path, then the page as a leaf, as the manual builds its tree.
TreeNode Tree(const std::vector<std::pair<std::vector<std::string>, std::string>>& pages) {
    TreeNode root;
    for (auto& [path, title] : pages) {
        TreeNode* at = &root;
        // Steps down one level per folder, reusing a folder that is already there. An empty path
        // leaves the page directly under the root.
        for (auto& folder : path) at = &at->FindOrAddChild(folder);
        at->AddChild(title);
    }
    return root;
}

std::vector<std::string> Rows(const TreeView& v) {
    std::vector<std::string> out;
    for (int i = 0; i < v.visibleRowCount(); ++i) {
        // The root has no row of its own, so its children are at depth 0.
        int depth = 0;
        const TreeNode* n = v.NodeAtRow(i, &depth);
        out.push_back(std::string(size_t(depth), '.') + n->name);
    }
    return out;
}

TEST_F(ListTest, TreeKeepsFoldersAndLeavesInFirstMetOrder) {
    auto* view = Make<TreeView>(canvas, "Tree", {}, {300, 280});
    // Lasers and Mines share the path A, B with other pages between them, so B has to be found
    // again and not added twice.
    view->SetRoot(Tree({{{"A", "B"}, "Lasers"},
                        {{"A"}, "Missiles"},
                        {{}, "Docking"},
                        {{"C"}, "Warp"},
                        {{"A", "B"}, "Mines"}}));
    EXPECT_EQ(Rows(*view), (std::vector<std::string>{"A", ".B", "..Lasers", "..Mines", ".Missiles", "Docking",
                                                     "C", ".Warp"}));

    std::vector<std::string> heard;
    auto listening = view->onSelectedChanged.Add([&](const TreeNode& n) { heard.push_back(n.name); });
    ASSERT_TRUE(ui.SelectRow("C/Tree", 1));  // folder B: selected and closed
    EXPECT_EQ(Rows(*view), (std::vector<std::string>{"A", ".B", ".Missiles", "Docking", "C", ".Warp"}));
    // Rows count only what is shown: with B closed its two leaves are gone and row 2 is Missiles.
    ASSERT_TRUE(ui.SelectRow("C/Tree", 2));
    EXPECT_EQ(heard, (std::vector<std::string>{"B", "Missiles"}));
    EXPECT_EQ(view->selected()->name, "Missiles");
    ASSERT_TRUE(ui.SelectRow("C/Tree", 1));  // open again
    // A, B and Lasers take rows 0 to 2.
    EXPECT_EQ(view->RowOf(view->root().FindChild("A")->FindChild("B")->FindChild("Mines")), 3);

    // A hidden node takes its subtree with it.
    TreeNode root = view->root();
    root.children[0].isVisible = false;
    view->SetRoot(std::move(root));
    // The selected page, Missiles, lies under the hidden A.
    EXPECT_EQ(view->selected(), nullptr);
    EXPECT_EQ(Rows(*view), (std::vector<std::string>{"Docking", "C", ".Warp"}));
}

TEST_F(ListTest, ListViewSelectsClickedRowsAndReadsRichItemsAsShown) {
    auto* list = Make<ListView>(canvas, "Scores", {}, {300, 200});
    list->richText = true;
    list->SetItems(
        {"<color=#6666ffff>Ann<line-height=0>\n<align=right>3/1</color>", "<color=#ff0000ff>Bob</color>"});
    std::vector<std::pair<int, std::string>> heard;
    auto listening =
        list->onSelectedChanged.Add([&](int i, const std::string& item) { heard.emplace_back(i, item); });
    // The tags go but the line break stays, even with a line height of 0.
    EXPECT_EQ(list->plainItem(0), "Ann\n3/1");
    ASSERT_TRUE(ui.SelectRow("C/Scores", 1));
    // A second click on the selected row raises no second event.
    ASSERT_TRUE(ui.SelectRow("C/Scores", 1));
    EXPECT_EQ(list->selectedIndex(), 1);
    // Only rows 0 and 1 exist, so this aims at empty space and selects nothing.
    ui.ClickAt(list->rectTransform(), list->ItemRect(3).center());  // past the last item
    list->SetItems({"Only"});  // the old selection is gone, and that is a change
    EXPECT_EQ(heard,
              (std::vector<std::pair<int, std::string>>{{1, "<color=#ff0000ff>Bob</color>"}, {-1, ""}}));
    list->interactable = false;
    ui.SelectRow("C/Scores", 0);
    EXPECT_EQ(list->selectedIndex(), -1);
}

}  // namespace
