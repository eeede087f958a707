// The library tab's manual and quick start: sections and their tree from the manual's text, and
// the shipped tab driven as a player would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "missions/menu/Manual.h"
#include "missions/menu/QuickStartDialog.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TreeView.h"
#include "support/StartupFixture.h"
#include "support/UiDriver.h"

namespace {

std::vector<std::string> Titles(const std::vector<Manual::Section>& pages) {
    std::vector<std::string> t;
    for (const auto& p : pages) t.push_back(p.title);
    return t;
}
std::vector<std::string> Names(const plat::TreeNode& n) {
    std::vector<std::string> names;
    for (const auto& c : n.children) names.push_back(c.name);
    return names;
}

const char* const kManual = R"([
  {"title": "One", "content": "first", "path": ["A", "B"]},
  {"title": "Demo", "content": "the demo's", "path": ["A"]},
  {"title": "Two", "content": "second", "path": ["A"]},
  {"title": "Three", "content": "third"},
  {"title": "Four", "content": "fourth", "path": []}
])";

TEST(ManualTest, SectionsKeepTheirOrderAndShareTheirFolders) {
    std::string error;
    const auto pages = Manual::Parse(kManual, {}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Titles(pages), (std::vector<std::string>{"One", "Two", "Three", "Four"})) << "no Demo";
    EXPECT_EQ(pages[0].path, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(pages[1].content, "second");

    // (A, B) then (A): one folder A holding folder B with One, then the leaf Two after it.
    const plat::TreeNode root = Manual::BuildTree(pages);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"A", "Three", "Four"}));
    const plat::TreeNode& a = root.children[0];
    EXPECT_EQ(Names(a), (std::vector<std::string>{"B", "Two"}));
    EXPECT_EQ(Names(a.children[0]), (std::vector<std::string>{"One"}));
    EXPECT_TRUE(a.isExpanded && a.isVisible && a.children[0].isExpanded);
    EXPECT_FALSE(root.children[1].isFolder());

    // A limit picks titles, not order: the manual's order holds.
    EXPECT_EQ(Titles(Manual::Parse(kManual, {"Four", "One"}, error)), (std::vector<std::string>{"One", "Four"}));
    EXPECT_TRUE(Manual::Parse(kManual, {"Demo"}, error).empty()) << "a limit cannot show Demo";
}

// A manual that cannot be read gives no pages at all, and says why, rather than a part of it.
TEST(ManualTest, AMalformedManualIsEmptyWithAReason) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"[{\"title\": \"One\", \"content\": ", "line"},
        {"{\"title\": \"One\", \"content\": \"x\"}", "not an array"},
        {"[{\"title\": \"One\", \"content\": \"x\"}, {\"content\": \"y\"}]", "section 1"},
        {"[{\"title\": \"One\"}]", "section 0"},
        {"[{\"title\": 3, \"content\": \"x\"}]", "section 0"},
        {"[\"One\"]", "section 0"},
        {"[{\"title\": \"One\", \"content\": \"x\", \"path\": \"A\"}]", "\"path\""},
        {"[{\"title\": \"One\", \"content\": \"x\", \"path\": [\"A\", 2]}]", "\"path\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(Manual::Parse(c.text, {}, error).empty()) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
    }
}

class LibraryTabTest : public test::StartupTest {
protected:
    void OpenLibrary() {
        ASSERT_TRUE(LoadScene("Menu2021"));
        NextFrame();
        ui = std::make_unique<test::UiDriver>(world());
        ASSERT_TRUE(ui->Click("Menu Canvas/Library Tab"));
        NextFrame();
    }
    static bool Shown(const std::string& path) {
        plat::GameObject* go = plat::GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
    std::unique_ptr<test::UiDriver> ui;
};

// The first visit shows the quick start over the manual; once closed it never shows again, also
// after a restart. The shipped manual reads without an error, one button a section.
TEST_F(LibraryTabTest, TheQuickStartClosedOnceStaysClosedAndTheManualShowsASectionAClick) {
    OpenLibrary();
    EXPECT_TRUE(Shown("Menu Canvas/Library/Quick Start"));
    EXPECT_FALSE(Shown("Menu Canvas/Library/Manual"));
    ASSERT_TRUE(ui->Click("Menu Canvas/Library/Quick Start/Close"));
    NextFrame();
    EXPECT_EQ(prefs().GetInt(QuickStartDialog::kClosedKey), 1);
    EXPECT_FALSE(Shown("Menu Canvas/Library/Quick Start"));
    ASSERT_TRUE(Shown("Menu Canvas/Library/Manual"));
    EXPECT_FALSE(log.Contains("manual"));

    auto* manual = ui->Get<Manual>("Menu Canvas/Library/Manual");
    ASSERT_NE(manual, nullptr);
    ASSERT_GE(manual->pages.size(), 5u);
    EXPECT_EQ(manual->pages[0].title, "Quick Start");
    plat::Transform* column = plat::GameObject::Find("Menu Canvas/Library/Manual/Sections")->transform();
    ASSERT_EQ(column->childCount(), int(manual->pages.size()));
    auto* text = ui->Get<plat::Text>("Menu Canvas/Library/Manual/View/Text");
    EXPECT_EQ(text->text(), manual->pages[0].content) << "the first section on opening";
    ASSERT_TRUE(ui->ClickAt(column->GetChild(2)->gameObject()->GetComponent<plat::RectTransform>(), {0, 0}));
    EXPECT_EQ(text->text(), manual->pages[2].content);

    NewWorld();
    OpenLibrary();
    EXPECT_FALSE(Shown("Menu Canvas/Library/Quick Start"));
    EXPECT_TRUE(Shown("Menu Canvas/Library/Manual"));
}

// The tree of the shipped manual: a leaf shows its section with its title; a folder whose name
// no title has changes nothing. A manual that is not there shows empty and logs.
TEST_F(LibraryTabTest, TreeSelectionAndAMissingManual) {
    plat::GameObject* go = plat::GameObject::Create("Manual");
    go->SetActive(false);
    auto* tree = go->AddComponent<plat::TreeView>();
    auto* title = plat::GameObject::Create("Title")->AddComponent<plat::Text>();
    auto* content = plat::GameObject::Create("Content")->AddComponent<plat::Text>();
    auto* manual = go->AddComponent<Manual>();
    manual->sections = tree;
    manual->title = title;
    manual->content = content;
    go->SetActive(true);
    NextFrame();
    ASSERT_FALSE(manual->pages.empty());
    EXPECT_EQ(content->text(), manual->pages[0].content);
    const plat::TreeNode* controls = tree->root().FindChild("Controls");
    ASSERT_TRUE(controls && controls->isFolder());
    tree->Select(controls);
    EXPECT_EQ(content->text(), manual->pages[0].content) << "a folder";
    EXPECT_EQ(title->text(), "");
    tree->Select(&controls->children[1]);
    EXPECT_EQ(title->text(), controls->children[1].name);
    EXPECT_EQ(content->text(), manual->pages[2].content);

    plat::GameObject* other = plat::GameObject::Create("Other");
    other->SetActive(false);
    auto* missing = other->AddComponent<Manual>();
    missing->resource = "no-such-manual";
    other->SetActive(true);
    NextFrame();
    EXPECT_TRUE(missing->pages.empty());
    EXPECT_TRUE(log.Contains("The manual \"no-such-manual\" cannot be read"));
}

}  // namespace
