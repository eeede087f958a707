#pragma once
// The menu's survival table: the leaderboard of the current difficulty, top entries or those
// around the player, of everyone or of friends. Only the newest request fills the table, so an
// answer that arrives late cannot replace newer rows or leave the label naming another board.
#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "platform/engine/core/Component.h"
#include "platform/services/LeaderboardEntry.h"
#include "platform/services/ServiceResult.h"
#include "platform/ui/Table.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

class EndlessLeaderboard : public plat::Behaviour {
public:
    KORVANE_COMPONENT(EndlessLeaderboard)

    static constexpr int kEntries = 13;
    static constexpr float kFirstLoadDelay = 0.5f;
    static constexpr float kColumnMinWidth = 100;

    plat::Ref<plat::Table> table;
    plat::Ref<plat::Text> difficultyText;
    plat::Ref<plat::Text> errorText;
    plat::Ref<plat::Toggle> friendsOnly;
    plat::Ref<plat::Toggle> playerFocus;
    bool starting = true;

    // (Re)loads the table; the difficulty buttons call it.
    void OnDifficultyButtonClicked();
    // Both toggles call it.
    void OnTogglePressed() { OnDifficultyButtonClicked(); }

    void Start() override;
    void OnEnable() override;

private:
    plat::Routine Begin();
    void Fill(const plat::ServiceResult<plat::LeaderboardPage>& r, const std::string& difficultyName);
    void ShowError();
    // Replaced by each request; an answer whose token is no longer current is dropped.
    std::shared_ptr<int> request_;
};
