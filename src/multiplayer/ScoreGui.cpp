/*
 * Fills a table from the match scoring and redraws it whole on each update. Awake finds the table
 * and sets up its columns, Start finds the scoring and subscribes to its updates, and
 * OnScoreUpdated does the drawing. Until both are there it draws nothing.
 */
#include "multiplayer/ScoreGui.h"

#include "core/MultiplayerUtils.h"
#include "multiplayer/MultiplayerScoring.h"
#include "multiplayer/MultiplayerText.h"
#include "platform/engine/World.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Table.h"

using Multiplayer::Team;

void ScoreGui::Register(plat::TypeRegistry& types) {
    plat::Register<ScoreGui>(types, [](plat::TypeBuilder<ScoreGui>& t) {
        t.Field("switchButton", &ScoreGui::switchButton);
        // Invoke in OnEnable finds the method by this name, so the two strings must stay alike.
        t.Bind("OnScoreUpdated", &ScoreGui::OnScoreUpdated);
        t.Bind("SwitchTeam", &ScoreGui::SwitchTeam);
    });
}

void ScoreGui::Awake() {
    table = GetComponent<plat::Table>();
    InitTable();
}

void ScoreGui::Start() {
    // The scoring's object may come after this one in the scene.
    if (!scoring) scoring = GetComponentInParent<MultiplayerScoring>();
    if (!scoring) scoring = MultiplayerScoring::instance.get();
    if (scoring) scoring->OnScoreUpdated.Add(plat::Ref<plat::Object>(this), [this] { OnScoreUpdated(); });
    OnScoreUpdated();
}

void ScoreGui::InitTable() {
    if (!table) return;
    table->Reset();
    table->AddTextColumn("Name", plat::TextAlign::Left, {}, 40);
    // The counts' columns at least as wide as their titles at the table's size, so they never
    // run into each other.
    table->AddTextColumn("Kills", plat::TextAlign::Right, {}, 70);
    table->AddTextColumn("Deaths", plat::TextAlign::Right, {}, 90);
    table->Initialize();
    table->StartRendering();
    // Set last, and left off without a table: OnScoreUpdated adds no rows before the columns
    // exist.
    inited = true;
}

void ScoreGui::OnEnable() {
    // Updates that arrive while this is disabled are skipped, so the table is brought up to date
    // after it is enabled.
    Invoke("OnScoreUpdated", 1);
}

void ScoreGui::SwitchTeam() {
    // Asked again here, because the button's state dates from the last redraw and the teams may
    // have changed since.
    if (scoring && scoring->CanSwitchTeam()) scoring->SwitchToTeamWithLeastPlayers();
}

void ScoreGui::OnScoreUpdated() {
    if (!isActiveAndEnabled() || !inited || !scoring || !table) return;
    MultiplayerScoring& s = *scoring;
    table->ClearRows();
    if (s.IsTeamBased()) {
        // Strictly greater, so 5 to 5 gives false and Red leads.
        const bool blueFirst = s.TeamScore(Team::Blue) > s.TeamScore(Team::Red);
        for (Team t : {blueFirst ? Team::Blue : Team::Red, blueFirst ? Team::Red : Team::Blue}) {
            // The bell character keeps a team's key apart from every pilot id.
            table->AddRow(std::string("\a") + MultiplayerText::TeamName(t),
                          {MultiplayerText::TeamName(t), std::to_string(s.TeamScore(t)), ""},
                          MultiplayerText::GetTeamColour(t));
        }
    }
    // Cells follow the column order of InitTable: name, kills, deaths. The team rows above put the
    // team's score under Kills and leave Deaths blank.
    for (const auto& [id, score] : s.GetSortedScores()) {
        table->AddRow(std::to_string(id),
                      {MultiplayerUtils::GetPlayerName(id), std::to_string(score.kills), std::to_string(score.deaths)},
                      MultiplayerText::GetTeamColour(s.GetTeam(id)));
    }
    if (switchButton) switchButton->interactable = s.CanSwitchTeam();
}
