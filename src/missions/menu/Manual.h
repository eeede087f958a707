#pragma once
// The in-game manual on the menu's library tab: titled sections of rich text read from the
// "manual" resource, offered as a column of buttons and as a tree whose folders come from each
// section's path. A manual that cannot be read shows empty and says why in the log.
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TreeNode.h"
#include "platform/ui/TreeView.h"

class Manual : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Manual)

    class Section {
    public:
        Section() = default;
        Section(std::string aTitle, std::string aContents) : title(std::move(aTitle)), content(std::move(aContents)) {}
        std::vector<std::string> path;
        std::string title;
        std::string content;
    };

    plat::Ref<plat::TreeView> sections;     // optional
    plat::Ref<plat::Transform> layout;      // receives the section buttons
    plat::Ref<plat::ScrollView> view;       // optional
    plat::Ref<plat::Text> title;            // optional
    plat::Ref<plat::Text> content;
    plat::TemplateRef buttonTemplate;       // a button with a text among its children
    std::vector<std::string> limitToSections;  // empty: all
    std::string resource = "manual";

    std::vector<Section> pages;

    void Awake() override;
    void Start() override;

    void OnClick(int aSection);
    void OnSelectedChanged(int aIndex, const std::string& item);
    void OnSelectedChanged(const plat::TreeNode& aTreeNode);

    // The pages of a manual's text: empty, with `error` set, when it is not an array of sections
    // each with a "title" and a "content" string.
    static std::vector<Section> Parse(std::string_view text, const std::vector<std::string>& limitTo,
                                      std::string& error);
    // The tree of a list of pages: folders and leaves in the order first met.
    static plat::TreeNode BuildTree(const std::vector<Section>& pages);
};
