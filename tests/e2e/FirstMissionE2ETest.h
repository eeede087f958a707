#pragma once
// The first campaign mission's walkthrough: its fixture, and its winning flight as one step the
// campaign run takes too.
#include <string>

#include "flight/PlayerSingleton.h"
#include "missions/StarRating.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/CampaignWalkthrough.h"
#include "support/UiDriver.h"

class FirstMissionE2ETest : public virtual test::CampaignWalkthrough {
protected:
    static inline const std::string kList = "Menu Canvas/Missions/Campaign/";

    // From the campaign list through the gate to the dock, the win dialog's three stars, and back
    // to the menu by the Log tab, where the list shows them.
    void PlayArrivingAtBrinthorn();

    static plat::GameObject* Ship() { return PlayerSingleton::player.get().get(); }
    static Mission* Current() { return registry().currentMission; }
    static int StageId() { return Current() ? Current()->stageID : -1; }
    // Steps until stage `id` runs in `scene`.
    bool Arrive(int id, const std::string& scene, int frames = 800) {
        for (int i = 0; i < frames && !(StageId() == id && ActiveScene() == scene && !registry().loadingScene()); ++i)
            NextFrame();
        Frames(2);
        return StageId() == id && ActiveScene() == scene;
    }
    // The stars a campaign row shows lit, by their colour.
    static int LitStars(test::UiDriver& ui, int n) {
        plat::GameObject* row = ui.Find(kList + "Mission " + std::to_string(n));
        StarRating* r = row ? row->GetComponentInChildren<StarRating>() : nullptr;
        if (!r) return -1;
        int lit = 0;
        for (const auto& s : r->stars) lit += s.get() && s->color == r->starOn ? 1 : 0;
        return lit;
    }
    static bool Unlocked(test::UiDriver& ui, int n) {
        plat::Button* b = ui.Get<plat::Button>(kList + "Mission " + std::to_string(n));
        return b && b->interactable;
    }
    // Clicks a button of the nav computer's screen where the flat-screen player clicks it.
    bool ClickOnScreen(plat::Button* button) {
        auto* rt = button ? button->GetComponent<plat::RectTransform>() : nullptr;
        test::UiDriver ui(world());
        return rt && ui.ClickAt(rt, rt->rect().center());
    }
};

