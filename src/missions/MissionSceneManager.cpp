/*
 * Connects the current mission stage to a freshly loaded scene and moves the mission on in time.
 * Awake claims the single live instance and raises the stage's onAwake; Start sets up the sky, the
 * map position and the ship before it raises onStart, so those handlers run after the ship has
 * been placed. In a warp or hyper environment Start also launches Transit, which loads the next
 * stage and switches to it under a colour cover. Update serves timed events from a list that
 * handlers may add to or clear while it is being walked.
 */
#include "missions/MissionSceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "cockpit/camera/ScreenFader.h"
#include "cockpit/camera/ViewpointManager.h"
#include "core/Analytics.h"
#include "core/AutoCpuGpuSpeed.h"
#include "core/Config.h"
#include "core/MyUtils.h"
#include "flight/SituationalMusic.h"
#include "flight/drives/Engine.h"
#include "flight/drives/HyperDrive.h"
#include "flight/PlayerEnvironment.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/WarpDrive.h"
#include "missions/CurrentLocation.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/AsyncOperation.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace {

MissionStage* CurrentStage() {
    Missions* r = Missions::instance;
    return r ? r->CurrentStage() : nullptr;
}

bool IsTransit(PlayerStartLocation e) {
    return e == PlayerStartLocation::Hyper || e == PlayerStartLocation::Warp;
}

ScreenFader* PlayerFader() {
    plat::GameObject* ship = PlayerSingleton::player.get().get();
    return ship ? ship->GetComponentInChildren<ScreenFader>(true) : nullptr;
}

}  // namespace

void MissionSceneManager::Register(plat::TypeRegistry& types) {
    plat::Register<MissionSceneManager>(types, [](plat::TypeBuilder<MissionSceneManager>& t) {
        t.Field("inWarp", &MissionSceneManager::inWarp);
        t.Field("inHyper", &MissionSceneManager::inHyper);
        t.Field("transitColour", &MissionSceneManager::transitColour);
        t.Field("viewPointLocation", &MissionSceneManager::viewPointLocation);
    });
}

void MissionSceneManager::Awake() {
    // A second manager must go before it touches the stage or the flow's guards.
    if (MissionSceneManager* live = instance.get().get(); live && live != this) {
        // The flag makes Start return at once should it still be called on the object being
        // destroyed.
        duplicate = true;
        plat::Log::Warning("A second MissionSceneManager on '" + gameObject()->name() + "' removes itself");
        plat::Destroy(gameObject());
        return;
    }
    instance = plat::Ref<MissionSceneManager>(this);
    Config::Init();
    Config::isInMenu = false;
    Config::UpdateResolution();
    Missions* r = Missions::instance;
    MissionStage* stage = CurrentStage();
    if (!stage) return;
    Viewpoint::Manager::SetViewpointLocation(viewPointLocation);
    // Cleared before onAwake is raised, so its handlers see no load in progress.
    r->loadingNewScene = false;
    r->loadop.reset();
    stage->sceneManager = this;
    stage->onAwake.Raise();
}

void MissionSceneManager::Start() {
    if (duplicate) return;
    MissionStage* stage = CurrentStage();
    // Only the transit scenes hold the headset at its lowest speed.
    const bool normalSpace = !stage || !IsTransit(stage->environment);
    if (stage) {
        SetUpStage(*stage);
        stage->onStart.Raise(stage);
        if (IsTransit(stage->environment)) StartCoroutine(Transit());
    }
    if (auto* governor = plat::FindObjectOfType<AutoCpuGpuSpeed>())
        governor->set_HighPerformance(normalSpace);
}

void MissionSceneManager::SetUpStage(MissionStage& stage) {
    Mission& m = *stage.mission;
    if (!stage.customSkyBoxName.empty()) {
        // A scene's sky is its render settings' skybox; a scene drawn without one keeps none.
        if (auto sky = plat::Material::Load("SkyBoxes/" + stage.customSkyBoxName)) {
            if (plat::RenderSettings::skybox())
                plat::RenderSettings::set_skybox(sky);
            else
                plat::Log::WarningFormat(
                    "Mission {0} stage {1} tried to set custom skybox {2} but no spacebox in scene", m.title,
                    m.stageID, stage.customSkyBoxName);
        }
    }
    if (CurrentLocation* here = plat::FindObjectOfType<CurrentLocation>()) PlaceOnMap(stage, *here);
    playerspawn_hyper = plat::GameObject::FindGameObjectsWithTag("PlayerSpawn_Hyper");
    playerspawn_warp = plat::GameObject::FindGameObjectsWithTag("PlayerSpawn_Warp");
    playerspawn_dock = plat::GameObject::FindGameObjectsWithTag("PlayerSpawn_Dock");
    playerspawn_space = plat::GameObject::FindGameObjectsWithTag("PlayerSpawn_Space");
    plat::GameObject* spawn = nullptr;
    switch (stage.start) {
        case PlayerStartLocation::Hyper:
            spawn = MyUtils::RandomInArray(playerspawn_hyper);
            break;
        case PlayerStartLocation::Warp:
            spawn = MyUtils::RandomInArray(playerspawn_warp);
            break;
        case PlayerStartLocation::Dock:
            spawn = MyUtils::RandomInArray(playerspawn_dock);
            break;
        case PlayerStartLocation::Space:
            spawn = MyUtils::RandomInArray(playerspawn_space);
            break;
        case PlayerStartLocation::Tutorial:
        case PlayerStartLocation::Nebula:
            // No scene has spawn points of these kinds and no stage starts with them: a script
            // that asks for one is wrong, and its stage does not start.
            throw std::logic_error(plat::Format("Mission {0} stage {1}: start kind {2} is not implemented",
                                                m.title, stage.id, int(stage.start)));
    }
    // Transit and tutorial stages start with the engine off; the music plays outside transit.
    const EngineState engineState =
        IsTransit(stage.environment) || stage.environment == PlayerStartLocation::Tutorial
            ? EngineState::Offline
            : EngineState::Active;
    plat::GameObject* ship = PlayerSingleton::player.get().get();
    if (!ship) {
        Analytics::Report("NoPlayerInSceneManager");
        return;
    }
    if (auto* warp = ship->GetComponentInChildren<WarpDrive>(true))
        warp->state = inWarp ? EngineState::Active : EngineState::Ready;
    if (auto* hyper = ship->GetComponentInChildren<HyperDrive>(true))
        hyper->state = inHyper ? EngineState::Active : EngineState::Ready;
    Engine* engine = ship->GetComponentInChildren<Engine>(true);
    if (engine) engine->set_State(engineState);
    if (auto* env = ship->GetComponentInChildren<PlayerEnvironment>(true))
        env->set_Environment(stage.environment);
    // With no spawn point chosen, the ship keeps the position and rotation it already has.
    if (spawn) {
        ship->transform()->set_position(spawn->transform()->position());
        ship->transform()->set_rotation(spawn->transform()->rotation());
    }
    // Arriving from a transit into normal space: the ship comes out at full speed.
    if (engine && IsTransit(stage.start) && stage.start != stage.environment) engine->MaxSpeed();
    // The music has an object of its own; switching the ship's own object would hide the ship.
    if (auto* music = ship->GetComponentInChildren<SituationalMusic>(true);
        music && music->gameObject() != ship)
        music->gameObject()->SetActive(!IsTransit(stage.environment));
}

// Settles the map first, then the place on it. A hard coded name wins over coordinates, and when
// the stage gives neither, the scene's own location stays.
void MissionSceneManager::PlaceOnMap(const MissionStage& stage, CurrentLocation& here) {
    const SolarSystemLocation::Reference& ref = stage.location;
    std::shared_ptr<const SolarSystemMap> map = here.system;
    if (!ref.mapName.empty()) {
        // A named map that fails to load leaves map empty, so the scene keeps its own map but that
        // map is not searched: neither a named location nor coordinates are applied, and a named
        // location logs a second error.
        map = SolarSystemMap::Load(ref.mapName);
        if (map)
            here.system = map;
        else
            plat::Log::ErrorFormat("Could not find map {0}", ref.mapName);
    }
    if (!map) {
        if (!ref.hardCodedLocationName.empty())
            plat::Log::ErrorFormat("Could not set hard coded location {0} as no map",
                                   ref.hardCodedLocationName);
        return;
    }
    if (ref.hardCodedLocationName.empty()) {
        // (0, 0) means that no coordinates were given; (0, 5) counts as a place, as one non-zero
        // value is enough.
        if (ref.locationCoordinates.x != 0 || ref.locationCoordinates.y != 0)
            here.location = ref.locationCoordinates;
        return;
    }
    // The result points into the map, so the shared_ptr built from it shares ownership of the
    // whole map: the location stays valid while it is held, even if here.system is replaced.
    if (const SolarSystemLocation* found = map->FindLocation(ref.hardCodedLocationName))
        here.hardCodedLocation = std::shared_ptr<const SolarSystemLocation>(map, found);
    else
        plat::Log::ErrorFormat("Could not find hard coded location {0}", ref.hardCodedLocationName);
}

// Uncovers the scene, lets it run for 1.5 seconds in all, then loads the next stage with
// activation held back until the view is covered again. It ends early, leaving the transit scene
// running, if there is no registry, no load to wait for or the load fails.
plat::Routine MissionSceneManager::Transit() {
    if (ScreenFader* f = PlayerFader()) f->StartFadeFromColour(transitColour, 0.5f);
    co_await plat::Wait::Seconds(0.5);
    // Nothing to collect between the waits: objects are freed with their scene.
    co_await plat::Wait::Seconds(1);
    Missions* r = Missions::instance;
    if (!r) co_return;
    std::shared_ptr<plat::AsyncOperation> op = r->NextStage();
    if (!op) co_return;
    op->allowSceneActivation = false;
    // The wait looks through a plain pointer (`op` keeps the load alive): g++ 12 can destroy a
    // lambda temporary of a co_await expression twice, which would release a captured handle
    // once too often.
    const plat::AsyncOperation* load = op.get();
    // Progress of 0.9 is taken as loaded, with the rest left for activation. A failed load must
    // end the wait too, or the coroutine could wait forever on progress that stopped short.
    co_await plat::Wait::Until([load] { return load->failed || load->progress >= 0.9f; });
    if (op->failed) co_return;
    // The fade takes 0.45 seconds and the wait 0.5, so the colour covers the view fully for about
    // 0.05 seconds before the switch.
    if (ScreenFader* f = PlayerFader()) f->StartFadeToColour(transitColour, 0.45f);
    co_await plat::Wait::Seconds(0.5);
    op->allowSceneActivation = true;
}

// cycles counts the repeats after the first firing: timeFromNow 10, recurringDelay 5 and cycles 2
// fire at about 10, 15 and 20 seconds from now, three times in all. During a pass the event goes
// to the side list, because growing timedEvents could move its elements under the reference that
// Update holds.
void MissionSceneManager::AddTimedEvent(float timeFromNow, int id, float recurringDelay, int cycles) {
    TimedEvent e{plat::Time::time + double(timeFromNow), id, recurringDelay, cycles};
    (inPass ? added : timedEvents).push_back(e);
}

void MissionSceneManager::Update() {
    if (timedEvents.empty()) return;
    const double now = plat::Time::time;
    inPass = true;
    Missions* r = Missions::instance;
    // By index: a handler may clear the list (a stage starting in place).
    for (size_t i = 0; i < timedEvents.size(); ++i) {
        TimedEvent& e = timedEvents[i];
        if (!(e.timeFromStart < now)) continue;
        // The id is copied and the entry updated before the handler runs, because the handler may
        // clear the list and leave e dangling; e must not be touched after that call.
        const int id = e.id;
        if (e.recurringDelay > 0 && e.cycles > 0) {
            // Counted from now, not from the due time, so lateness adds up: an event due at 10.00
            // that fires at 10.02 with a delay of 5 is next due at 15.02.
            e.timeFromStart = now + double(e.recurringDelay);
            --e.cycles;
        } else {
            // Differs from 0, which marks an event whose last firing is still to come. The entry
            // is erased only after the loop, so the indexes hold.
            e.cycles = -1;  // spent
        }
        if (r) r->OnTimedEvent(id);
    }
    inPass = false;
    std::erase_if(timedEvents, [](const TimedEvent& e) { return e.cycles < 0; });
    timedEvents.insert(timedEvents.end(), added.begin(), added.end());
    added.clear();
}

void MissionSceneManager::OnDestroy() {
    // A duplicate that removes itself must not clear the reference to the live manager.
    if (instance.get().get() == this) instance = plat::Ref<MissionSceneManager>();
}
