/*
 * Reads the bound controls each frame, shapes them, settles cruise and throttle, and hands the
 * result to the Engine in one request. An axis passes through sensitivity, dead zone and response
 * curve, and yaw and pitch also through a timed ramp. The two mission endings share the `ending`
 * flag: whichever claims it first runs, and the other is only logged. A death is played from the
 * ship-died event's aftermath rather than where it is reported.
 */
#include "flight/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "core/controls/ThrottleAction.h"
#include "core/Config.h"
#include "core/GameEvents.h"
#include "core/GameFlow.h"
#include "core/GameMode.h"
#include "core/MyUtils.h"
#include "core/ScreenFade.h"
#include "flight/drives/Engine.h"
#include "flight/Team.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Text.h"

using namespace plat;

void PlayerMovement::Register(plat::TypeRegistry& types) {
    plat::Register<PlayerMovement>(types, [](TypeBuilder<PlayerMovement>& t) {
        t.Field("winDialog", &PlayerMovement::winDialog);
        t.Field("desired_speed", &PlayerMovement::desired_speed);
        t.Field("axisRamps", &PlayerMovement::axisRamps);
        t.Field("missionFailedText", &PlayerMovement::missionFailedText);
        t.Field("failureReason", &PlayerMovement::failureReason);
        t.Field("gameOverSound", &PlayerMovement::gameOverSound);
        t.Bind("ExitToMenu", &PlayerMovement::ExitToMenu);
        t.Bind("OnPlayerKilled", &PlayerMovement::OnPlayerKilled);
        t.Bind("OnMissionFailed", &PlayerMovement::OnMissionFailed);
        t.Bind("SetDesiredSpeed", &PlayerMovement::SetDesiredSpeed);
    });
}

float PlayerMovement::GetAxisValue(ShipControl control) {
    float raw = 0, mul = 0;
    if (!Config::GetAxis(control, raw, mul)) return 0;
    // The speed axis skips the response curve, so the acceleration setting bends steering but not
    // the throttle.
    return ApplyAdvancedProcessing(raw, mul, control != ShipControl::Speed);
}

float PlayerMovement::ApplyAdvancedProcessing(float raw, float directionMultiplier, bool applyRamp) {
    // Shaping works on the size alone and the sign returns at the end, so both directions respond
    // alike. With invSensitivity at 0.5, a raw 0.5 already counts as full deflection.
    float d = MyUtils::MapInterval(std::fabs(raw), 0, Config::invSensitivity, 0, 1);
    d = MyUtils::MapInterval(d, Config::deadZone, 1, 0, 1);
    const std::vector<AnimationCurve>& ramps = staticAxisRamps;
    // An index outside the loaded curves leaves the axis linear.
    if (applyRamp && Config::accelerationIndex >= 0 && size_t(Config::accelerationIndex) < ramps.size())
        d = ramps[size_t(Config::accelerationIndex)].Evaluate(d);
    return d * directionMultiplier * (raw < 0 ? -1.0f : 1.0f);
}

float PlayerMovement::ApplyTimedAccel(float value, float& startTime) {
    if (Config::timeAccel == 0) return value;
    // Returning to rest clears the start time, so the next deflection ramps up from nothing again.
    if (value == 0) {
        startTime = 0;
        return 0;
    }
    const float now = float(double(Time::time));
    // The first deflected frame only notes the time and yields 0. With timeAccel at 2, a stick
    // held for 0.5 seconds gives a quarter of its value.
    if (startTime == 0) {
        startTime = now;
        return 0;
    }
    return value * MyUtils::MapInterval(now - startTime, 0, Config::timeAccel, 0, 1);
}

void PlayerMovement::Awake() {
    // The event reports other ships' deaths too, so the pilot is compared before anything is
    // played.
    GameEvents::Get().shipDied.aftermath.Add(plat::Ref<plat::Object>(this), [this](const ShipDeath& d) {
        if (d.pilot == this) PlayDeathSequence();
    });
}

void PlayerMovement::Start() {
    Config::Init();
    // The docking sequence tweens the ship: have the world's tweens running before it does.
    World::Current().System<TweenSystem>();
    staticAxisRamps = axisRamps;
    engine = GetComponent<Engine>();
    // Without an Engine there is nothing to steer, and being disabled also makes
    // BeginDeathSequence refuse.
    if (!engine) set_enabled(false);
}

void PlayerMovement::Update() {
    if (!engine) return;
    if (Config::GetKeyDown(ShipControl::Cruise)) engine->ToggleCruise();
    float yaw = ApplyTimedAccel(GetAxisValue(ShipControl::Yaw), yawStartTime);
    float pitch = ApplyTimedAccel(GetAxisValue(ShipControl::Pitch), pitchStartTime);
    float roll = GetAxisValue(ShipControl::Roll);
    const float speedAxis = GetAxisValue(ShipControl::Speed);
    const ThrottleAction throttle = Config::throttle();

    if (engine->State() == EngineState::Cruise) {
        // A firm turn on any of the three axes drops out of cruise through the toggle; the
        // throttle is looked at only when there is none.
        if (std::fabs(yaw) > 0.5f || std::fabs(pitch) > 0.5f || std::fabs(roll) > 0.5f) {
            engine->ToggleCruise();
        } else if (throttle == ThrottleAction::Off ? speedAxis < -0.5f
                                                   : speedAxis < engine->minPercentToEnterCruise) {
            engine->set_State(EngineState::Active);  // no exit sound for a throttle pulled back
        }
    }
    roll = -roll;  // a positive roll control rolls the ship to the right

    const float max = engine->maxForwardSpeed;
    if (engine->speed > max + 1) {
        // Slowing down after cruise: steering comes back as the speed falls.
        const float f = 1 - (engine->speed - max) / (max * engine->cruise_speed_percentage - max);
        // The square holds steering back until the ship is well slowed. With a top speed of 100
        // and a cruise factor of 3, speed 300 gives no steering, 200 gives a quarter, and 101 or
        // less gives all of it.
        yaw *= f * f;
        pitch *= f * f;
        roll *= f * f;
    }

    // The state is read afresh, as the cruise checks above may just have changed it.
    switch (engine->State()) {
        case EngineState::Charging:
        case EngineState::Cruise:
            // The value persists, so with the throttle action Off a ship leaving cruise for Active
            // carries on from full throttle.
            desired_speed = 1;
            break;
        case EngineState::Active:
            switch (throttle) {
                case ThrottleAction::ForwardOnly:
                    desired_speed = speedAxis;
                    break;
                case ThrottleAction::FullRange:
                    // The whole travel of the axis maps to 0 to 1: -1 is stop, 0 is half speed and
                    // 1 is full.
                    desired_speed = speedAxis >= 1 ? 1 : speedAxis <= -1 ? 0 : (speedAxis + 1) / 2;
                    break;
                case ThrottleAction::Off:
                    // Here the axis is a rate, not a position: held at 0.5 for one second it
                    // raises 0.2 to 0.7, and letting go keeps the speed.
                    desired_speed = std::min(1.0f, desired_speed + speedAxis * Time::deltaTime);
                    if (desired_speed < 0) desired_speed = 0;
                    break;
            }
            break;
        default:
            // In the remaining states the request drops to zero, so no old throttle setting
            // survives into Active.
            desired_speed = 0;
            break;
    }
    engine->SetRequested(yaw, pitch, roll, 0, 0, desired_speed);
}

void PlayerMovement::OnPlayerKilled() {
    // Claiming the ending before raising the event keeps a second kill from reporting the same
    // death twice.
    if (!BeginDeathSequence()) return;
    ShipDeath death;
    death.side = Team::Player;
    death.mostDamageBy = Team::Neutral;
    death.pilot = this;
    GameEvents::Get().shipDied.Raise(death);
}

bool PlayerMovement::BeginDeathSequence() {
    // A refusal here leaves `ending` unset, so a mission failure can still run afterwards.
    if (!enabled()) return false;
    if (ending) {
        Log::Warning("PlayerMovement: the player was killed after the mission had already ended");
        return false;
    }
    ending = true;
    return true;
}

// After the mission and the match's score have heard of the death.
void PlayerMovement::PlayDeathSequence() {
    if (auto* source = GetComponent<AudioSource>(); source && gameOverSound)
        source->PlayOneShot(gameOverSound);
    if (auto* fader = GetComponentInChildren<ScreenFade>(true)) fader->StartFadeToColour(Color::black(), 3);
    // Alone, back to the menu; in a match the match's scene manager puts the pilot to watching.
    if (!GameMode::inMultiplayer) Invoke("ExitToMenu", 4);
}

void PlayerMovement::OnMissionFailed(const std::string& reason) {
    if (ending) {
        Log::Warning("PlayerMovement: the mission failed after it had already ended (" + reason + ")");
        return;
    }
    // Set before the coroutine starts, so a kill or a second failure during its waits is turned
    // away.
    ending = true;
    StartCoroutine(MissionFailed(reason));
}

// The reason is taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first wait.
Routine PlayerMovement::MissionFailed(std::string reason) {
    if (GameObject* panel = missionFailedText.get()) panel->SetActive(true);
    if (Text* t = failureReason.get()) t->set_text(reason);
    co_await Wait::Seconds(1);
    if (auto* fader = GetComponentInChildren<ScreenFade>(true))
        fader->StartFadeToColour(Color{0.5f, 0.5f, 0.5f, 1}, 4);
    // The menu follows 7 seconds after the failure: 1 before the fade begins and 6 after.
    co_await Wait::Seconds(6);
    ExitToMenu();
}

void PlayerMovement::ExitToMenu() {
    GameFlow::ReturnToMenu();
}
