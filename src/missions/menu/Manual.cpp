/*
 * Turns a JSON resource into manual pages and shows them. Awake loads the text, has Parse check
 * and filter it, and builds the buttons and the tree from the resulting pages; Start then opens
 * the first page. Buttons find their page by index and tree nodes by title, so the page list must
 * keep its order once Awake has run.
 */
#include "missions/menu/Manual.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/Config.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/Json.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/scene/Resources.h"
#include "platform/engine/scene/Templates.h"
#include "platform/ui/Button.h"

void Manual::Register(plat::TypeRegistry& types) {
    plat::Register<Manual>(types, [](plat::TypeBuilder<Manual>& t) {
        t.Field("sections", &Manual::sections);
        t.Field("layout", &Manual::layout);
        t.Field("view", &Manual::view);
        t.Field("title", &Manual::title);
        t.Field("content", &Manual::content);
        t.Field("buttonTemplate", &Manual::buttonTemplate);
        t.Field("limitToSections", &Manual::limitToSections);
        t.Field("resource", &Manual::resource);
    });
}

// One malformed section empties the whole result, even when earlier ones were good. Title and
// content are checked before the filters, so a section that would be left out must still have
// both; its path is not checked.
std::vector<Manual::Section> Manual::Parse(std::string_view text, const std::vector<std::string>& limitTo,
                                           std::string& error) {
    plat::Json json;
    if (!plat::ParseJson(text, json, error)) return {};
    if (!json.is_array()) {
        error = "not an array of sections";
        return {};
    }
    std::vector<Section> pages;
    for (size_t i = 0; i < json.size(); ++i) {
        const plat::Json& e = json[i];
        // The key is tested before it is read, because operator[] on a const JSON object requires
        // the key to exist.
        auto str = [&](const char* key) { return e.is_object() && e.contains(key) && e[key].is_string(); };
        if (!str("title") || !str("content")) {
            error = "section " + std::to_string(i) + " needs a \"title\" and a \"content\" string";
            return {};
        }
        std::string t = e["title"].get<std::string>();
        // The demo build's page; the game never shows it.
        if (t == "Demo") continue;
        // Titles must match exactly, including case.
        if (!limitTo.empty() && std::find(limitTo.begin(), limitTo.end(), t) == limitTo.end()) continue;
        // The title is moved into the section here, so the code below must use s.title and not t.
        Section s(std::move(t), e["content"].get<std::string>());
        if (e.contains("path")) {
            const plat::Json& path = e["path"];
            if (!path.is_array() || !std::all_of(path.begin(), path.end(), [](const plat::Json& p) { return p.is_string(); })) {
                error = "section \"" + s.title + "\": \"path\" must be an array of strings";
                return {};
            }
            for (const plat::Json& p : path) s.path.push_back(p.get<std::string>());
        }
        pages.push_back(std::move(s));
    }
    return pages;
}

// Pages with paths [X, Y] and [X] share one folder X, which holds the folder Y and then the second
// page. A page without a path hangs directly from the root.
plat::TreeNode Manual::BuildTree(const std::vector<Section>& pages) {
    plat::TreeNode root;
    for (const Section& page : pages) {
        plat::TreeNode* at = &root;
        for (const std::string& folder : page.path) at = &at->FindOrAddChild(folder);
        at->AddChild(page.title);
    }
    return root;
}

void Manual::Awake() {
    Config::Init();
    std::string error;
    if (std::optional<std::string> text = plat::Resources::LoadText(resource))
        pages = Parse(*text, limitToSections, error);
    else
        error = "the resource is missing";
    if (!error.empty()) plat::Log::ErrorFormat("The manual \"{0}\" cannot be read ({1}); showing it empty", resource, error);

    // Without a template or a layout no buttons are made, but the tree is still filled.
    for (size_t i = 0; i < pages.size() && buttonTemplate && layout; ++i) {
        plat::GameObject* go = plat::Instantiate(buttonTemplate, layout.get());
        if (!go) break;
        if (plat::Text* label = go->GetComponentInChildren<plat::Text>()) label->set_text(pages[i].title);
        // The index is captured by value, so each button keeps its own page after the loop has
        // moved on.
        if (plat::Button* b = go->GetComponent<plat::Button>())
            b->onClick.Add(this, [this, i] { OnClick(int(i)); });
    }
    if (plat::TreeView* tree = sections.get()) {
        tree->SetRoot(BuildTree(pages));
        // Owned by this component, so the subscription ends with it.
        tree->onSelectedChanged.Add(this, [this](const plat::TreeNode& node) { OnSelectedChanged(node); });
    }
}

void Manual::Start() {
    if (!pages.empty()) OnClick(0);
}

void Manual::OnClick(int aSection) {
    if (aSection < 0 || aSection >= int(pages.size())) return;
    // Otherwise a new page would open at the place where the last one was scrolled to.
    if (plat::ScrollView* v = view.get()) v->ScrollToTop();
    if (plat::Text* t = content.get()) t->set_text(pages[size_t(aSection)].content);
}

void Manual::OnSelectedChanged(int aIndex, const std::string&) {
    OnClick(aIndex);
}

// A folder whose name matches no page leaves the text as it was. If two pages share a title, the
// first is shown.
void Manual::OnSelectedChanged(const plat::TreeNode& aTreeNode) {
    for (const Section& page : pages) {
        if (page.title != aTreeNode.name) continue;
        if (plat::Text* t = title.get()) t->set_text(page.title);
        if (plat::Text* t = content.get()) t->set_text(page.content);
        return;
    }
}
