/*
 * Shows the counts of a MapVoting as table rows and turns a selected row into a vote. Start finds
 * both parts, lays out the columns and subscribes; from then on each OnVotingUpdated and each
 * enabling redraws the rows through Rebuild.
 */
#include "multiplayer/MapVotingGui.h"

#include "multiplayer/MapVoting.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/ui/Table.h"

void MapVotingGui::Register(plat::TypeRegistry& types) {
    plat::Register<MapVotingGui>(types, [](plat::TypeBuilder<MapVotingGui>& t) {
        t.Field("voting", &MapVotingGui::voting);
        t.Field("table", &MapVotingGui::table);
    });
}

void MapVotingGui::Start() {
    if (!table) table = GetComponent<plat::Table>();
    if (!voting) voting = plat::FindObjectOfType<MapVoting>(true);
    if (!table || !voting) return;
    table->Reset();
    // The map names get most of the table; the counts are short.
    table->AddTextColumn("Next Map", plat::TextAlign::Left, {}, 220);
    table->AddTextColumn("Votes", plat::TextAlign::Right, {}, 50);
    table->Initialize();
    table->StartRendering();
    plat::Ref<plat::Object> me(this);
    table->onRowSelected.Add(me, [this](const std::string& key) {
        if (voting) voting->Vote(key);
    });
    voting->OnVotingUpdated.Add(me, [this] { Rebuild(); });
    // Set once the columns exist, and before the first Rebuild, which returns early without it.
    inited_ = true;
    Rebuild();
}

void MapVotingGui::OnEnable() {
    Rebuild();
}

void MapVotingGui::Rebuild() {
    // Updates that come while the component is disabled are dropped here; OnEnable catches up by
    // rebuilding from the current counts.
    if (!inited_ || !table || !voting || !isActiveAndEnabled()) return;
    const std::string selected = table->selectedKey();
    table->ClearRows();
    // The map name is both the row's key and its first cell, so the selection handler can pass the
    // key straight to Vote.
    for (const auto& [map, votes] : voting->votesByMap) table->AddRow(map, {map, std::to_string(votes)});
    (void)selected;
}
