/*
 * Marks another pilot's ship as belonging to the other-player side, then lets the match rules
 * place it. Start reads the owner and runs OnEnable by hand; later enables take the same path
 * directly. The rules answer through Apply, which remembers the last team and layer so that
 * repeated placements cost little.
 */
#include "flight/OtherPlayer.h"

#include "core/MatchRules.h"
#include "core/MyUtils.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/radarTracked.h"
#include "flight/weapons/Weapon.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetView.h"

using namespace plat;

void OtherPlayer::Register(TypeRegistry& types) {
    plat::Register<OtherPlayer>(types, [](TypeBuilder<OtherPlayer>& t) { t.Field("isBot", &OtherPlayer::isBot); });
}

void OtherPlayer::Awake() {
    allyLayer = Layers::NameToLayer("Allies");
    enemyLayer = Layers::NameToLayer("Enemies");
    ffOffAllyLayer = Layers::NameToLayer("MpAlly");
}

void OtherPlayer::Start() {
    // A networked copy learns its owner after it wakes; by its start the owner is known.
    if (NetView* view = GetComponent<NetView>()) ownerActorNumber = view->ownerActor();
    started_ = true;
    OnEnable();
}

void OtherPlayer::OnEnable() {
    // An enable that comes before Start is skipped, because the rules would see a ship whose owner
    // is not yet known.
    if (!started_) return;
    TakeSide();
    if (MatchRules* rules = MatchRules::current) rules->PlaceOtherShip(*this);
}

void OtherPlayer::TakeSide() {
    if (auto* h = GetComponent<Health>()) h->thisTeam = Team::OtherPlayer;
    if (auto* e = GetComponent<Enemy>()) e->team = Team::OtherPlayer;
    if (auto* ws = GetComponent<WeaponSystem>()) ws->team = Team::OtherPlayer;
    for (Weapon* w : GetComponentsInChildren<Weapon>(true)) w->team = Team::OtherPlayer;
}

void OtherPlayer::Apply(int team, Color colour, int layer) {
    // The colour is not compared: a new colour with the same team and layer is not applied.
    if (team == mpTeam && layer == appliedLayer) return;
    mpTeam = team;
    if (auto* blip = GetComponent<radarTracked>()) {
        blip->blipColor = colour;
    } else {
        Log::Error(Format("No radarTracked on other player {0}", gameObject()->name()));
    }
    // A negative layer leaves the tree's layers as they are but is still recorded below, so
    // repeating it with the same team returns early.
    if (layer >= 0 && layer != appliedLayer) MyUtils::SetLayerRecursively(gameObject(), layer, false);
    appliedLayer = layer;
}
