/*
 * Moves the arm between its positions and keeps the animator, the saved state and the request for
 * a pointer in step with it. Closing takes two steps: CloseNavCompIfOpen starts the animation, and
 * OnClosed settles the state and raises the game event when it ends. ForceNavCompState skips the
 * steps and raises no open or closed game event itself.
 */
#include "missions/navcomp/NavCompControl.h"

#include "cockpit/pointer/EventSystemWatcher.h"
#include "core/controls/ShipControl.h"
#include "core/Config.h"
#include "core/GameEvents.h"
#include "core/PlayerSaveState.h"
#include "missions/Missions.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/xr/Headset.h"

using namespace plat;

void NavCompControl::Register(TypeRegistry& types) {
    plat::Register<NavCompControl>(types, [](TypeBuilder<NavCompControl>& t) {
        // The arm's state lives in its base: the field names it as this type's.
        t.Field("state", static_cast<Position NavCompControl::*>(&NavCompControl::state));
        t.Field("soundOnClose", &NavCompControl::soundOnClose);
        t.Field("navcompCameras", &NavCompControl::navcompCameras);
        t.Bind("OnOpened", &NavCompControl::OnOpened);
        t.Bind("OnClosed", &NavCompControl::OnClosed);
        t.Bind("CloseNavCompIfOpen", &NavCompControl::CloseNavCompIfOpen);
        t.Bind("PointerVisible", &NavCompControl::PointerVisible);
    });
}

// The new position is stored before the event is raised, so listeners read the new value. Setting
// the same position again raises nothing.
void NavCompControl::set_State(Position p) {
    if (p == state) return;
    state = p;
    OnStateChanged.Raise();
}

void NavCompControl::Start() {
    anim = GetComponent<Animator>();
    audioSource = GetComponentInChildren<AudioSource>(true);
    // An arm without an animator counts as open, as it cannot swing. In multiplayer an animated
    // arm starts closed whatever was saved, and in single player only a saved Open opens it.
    const bool open = !anim || (!MultiplayerSceneManager::inMultiplayer &&
                                Position(PlayerSaveState::current.get().navCompState) == Position::Open);
    ForceNavCompState(open);
}

void NavCompControl::ForceNavCompState(bool open) {
    if (Animator* a = anim.get()) a->Play(open ? "NavCompDown" : "NavCompUp", -1, 1);
    set_State(open ? Position::Open : Position::Closed);
    EventSystemWatcher::NeedEventSystem(gameObject(), open);
}

void NavCompControl::CloseNavCompIfOpen() {
    // Once the arm is Closing a second call does nothing, so the trigger and the sound fire once
    // per closing.
    if (state != Position::Open) return;
    set_State(Position::Closing);
    if (Animator* a = anim.get()) a->SetTrigger("Close");
    if (AudioSource* s = audioSource.get(); s && soundOnClose) s->PlayOneShot(soundOnClose);
    EventSystemWatcher::NeedEventSystem(gameObject(), false);
    // Saved as Closed right away rather than in OnClosed, so a stage that ends during the
    // animation still counts the arm as closed.
    if (PlayerSaveState::persist) PlayerSaveState::current.get().navCompState = int(Position::Closed);
}

void NavCompControl::Persist() {
    if (PlayerSaveState::persist) PlayerSaveState::current.get().navCompState = int(state);
}

void NavCompControl::OnClosed() {
    set_State(Position::Closed);
    // Persist writes the current state, so it has to follow set_State.
    Persist();
    GameEvents::Get().navCompClosed.Raise();
}

void NavCompControl::OnOpened() {
    set_State(Position::Open);
    Persist();
    EventSystemWatcher::NeedEventSystem(gameObject(), true);
    GameEvents::Get().navCompOpened.Raise();
}

void NavCompControl::PointerVisible(bool visible) { EventSystemWatcher::NeedEventSystem(gameObject(), visible); }

void NavCompControl::Update() {
    // Each press in flat-screen play flips the cameras; in VR the control is ignored here.
    if (Headset::Get().isVrEnabled() || !Config::GetKeyDown(ShipControl::NavComp)) return;
    navCompActive = !navCompActive;
    for (const Ref<GameObject>& cam : navcompCameras)
        if (GameObject* c = cam.get()) c->SetActive(navCompActive);
}

// Withdraws this object's request for a pointer, as the arm may be destroyed while open.
void NavCompControl::OnDestroy() { EventSystemWatcher::NeedEventSystem(gameObject(), false); }
