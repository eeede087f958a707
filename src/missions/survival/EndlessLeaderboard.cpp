/*
 * Shows a leaderboard page, fetched asynchronously, in a UI table. Start runs Begin, which sets up
 * the columns, waits and makes the first request; after that, enabling the object or pressing a
 * button or toggle requests again. Each request goes through OnDifficultyButtonClicked, which
 * replaces the token in request_, and ends in Fill or ShowError unless a newer request has
 * overtaken it.
 */
#include "missions/survival/EndlessLeaderboard.h"

#include <exception>

#include "core/Config.h"
#include "missions/survival/Endless.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/services/PlatformServices.h"

void EndlessLeaderboard::Start() {
    StartCoroutine(Begin());
}

void EndlessLeaderboard::OnEnable() {
    // While starting is set the columns may not exist yet, and Begin will make the first request
    // itself.
    if (!starting) OnDifficultyButtonClicked();
}

plat::Routine EndlessLeaderboard::Begin() {
    co_await plat::Wait::NextFrame();
    if (table) {
        table->Reset();
        table->AddTextColumn("Player", plat::TextAlign::Left, {}, kColumnMinWidth, -1);
        table->AddTextColumn("Level", plat::TextAlign::Right, {}, kColumnMinWidth, -1);
        table->Initialize();
        table->StartRendering();
    }
    co_await plat::Wait::Seconds(kFirstLoadDelay);
    OnDifficultyButtonClicked();
    starting = false;
}

void EndlessLeaderboard::OnDifficultyButtonClicked() {
    // The old rows and label go at once, so they do not stand under the new choice while the
    // answer is on its way.
    if (table) table->ClearRows();
    if (difficultyText) difficultyText->set_text("");
    // The label names the board that was asked for, whatever the difficulty is when it answers.
    const std::string difficultyName = Config::GetDifficultyLevel().name;
    const auto filter = friendsOnly && friendsOnly->isOn() ? plat::LeaderboardFilter::Friends
                                                           : plat::LeaderboardFilter::None;
    const auto from = playerFocus && playerFocus->isOn() ? plat::LeaderboardStart::CenteredOnViewer
                                                         : plat::LeaderboardStart::Top;
    // Assigning a new token releases the only owner of the last one, which expires it for the
    // callback still waiting. The callback holds it weakly, as a strong copy would keep it alive.
    request_ = std::make_shared<int>(0);
    std::weak_ptr<int> token = request_;
    try {
        plat::PlatformServices::Get().GetLeaderboardEntries(
            Endless::LeaderboardName(Config::difficultyIndex), kEntries, filter, from,
            [this, token, difficultyName](const plat::ServiceResult<plat::LeaderboardPage>& r) {
                // Expired: a newer request replaced it, or the table is gone.
                if (token.expired()) return;
                // The token dies with this component, so the members are touched only after the
                // check above.
                Fill(r, difficultyName);
            });
    } catch (const std::exception& e) {
        plat::Log::WarningFormat("Survival leaderboard unavailable: {0}", e.what());
        // Without its token, an answer that still arrives for this request cannot fill the table
        // over the error.
        request_.reset();
        ShowError();
    }
}

void EndlessLeaderboard::Fill(const plat::ServiceResult<plat::LeaderboardPage>& r,
                              const std::string& difficultyName) {
    if (r.isError) {
        ShowError();
        return;
    }
    if (errorText) errorText->gameObject()->SetActive(false);
    if (difficultyText) difficultyText->set_text(difficultyName);
    if (!table) return;
    table->ClearRows();
    int i = 0;
    // Rows are keyed by position, \"0\", \"1\" and so on, so equal names or scores still get
    // separate rows.
    for (const plat::LeaderboardEntry& e : r.value.entries)
        table->AddRow(std::to_string(i++), {e.user.name, std::to_string(e.score)});
}

void EndlessLeaderboard::ShowError() {
    if (table) table->ClearRows();
    if (errorText) errorText->gameObject()->SetActive(true);
}

void EndlessLeaderboard::Register(plat::TypeRegistry& types) {
    plat::Register<EndlessLeaderboard>(types, [](plat::TypeBuilder<EndlessLeaderboard>& t) {
        t.Field("table", &EndlessLeaderboard::table);
        t.Field("difficultyText", &EndlessLeaderboard::difficultyText);
        t.Field("errorText", &EndlessLeaderboard::errorText);
        t.Field("friendsOnly", &EndlessLeaderboard::friendsOnly);
        t.Field("playerFocus", &EndlessLeaderboard::playerFocus);
        t.Bind("OnDifficultyButtonClicked", &EndlessLeaderboard::OnDifficultyButtonClicked);
        t.Bind("OnTogglePressed", &EndlessLeaderboard::OnTogglePressed);
    });
}
