#pragma once
// The flight model of every ship. Pilots (the player's controls, the AI, docking, scripts) only
// set requests: yaw, pitch and roll rates, two strafe axes and a fraction of full speed. Each
// frame the engine turns them into a rotation about the ship's own axes and a forward speed that
// ramps toward the request, and hands the velocity to the body. It also owns the engine state,
// cruise, the stall after a heavy collision and the restart, and it is the state the ship's owner
// streams to the other peers.
#include <memory>

#include "flight/drives/EngineState.h"
#include "flight/damage/Surface.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetObservable.h"

namespace plat {
class AudioClip;
class AudioSource;
class Rigidbody;
class Transform;
}  // namespace plat
class Health;
class WarpDrive;
class HyperDrive;
class PlayerMovement;

class Engine : public plat::Behaviour, public plat::NetObservable {
public:
    KORVANE_COMPONENT(Engine)

    // One strafe axis.
    struct Thruster {
        float requested = 0;             // target strafe speed, max x request
        float requested_percentage = 0;  // the last request
        float speed = 0;                 // current strafe speed
        float max = 1;                   // strafe speed at a full request
        float min = -1;                  // lowest strafe speed
        float rate = 1;                  // strafe acceleration, per s
        bool present = false;            // the template fitted this axis

        // Moves `speed` one step of `rate` toward max x percent and returns it.
        float UpdateVelocity(float percent, float dt);
    };

    static constexpr float minForwardSpeed = 0;

    float restartTime = 2;
    float speed = 0;
    float maxForwardSpeed = 200;
    float speedRate = 20;
    plat::Vector3 globalVelocity;  // set on the body in the last frame; weapons add it to shots
    float yawRate = 50;
    float pitchRate = 50;
    float rollRate = 30;
    float requested_yaw = 0, requested_pitch = 0, requested_roll = 0;
    float requested_strafe_rl = 0, requested_strafe_ud = 0;
    float requested_speed = 0;
    float requested_speed_percentage = 0;
    float cruise_speed_percentage = 2;
    float minPercentToEnterCruise = 0.95f;
    Thruster strafe_rl, strafe_ud;
    plat::Ref<plat::AudioSource> oneShotAudio;
    float chargingTime = 3;
    std::shared_ptr<plat::AudioClip> chargingSound, exitChargingSound, enterCruiseSound, exitCruiseSound,
        cannotCruiseSound, stallSound, restartSound;
    Surface surface = Surface::EnemyShip;
    float stallImpulse = 1000;
    float minImpactDamageToInflict = 10;
    float effectiveMaxForwardSpeed = 200;
    plat::Event<Engine*> onEngineStateChanged;

    EngineState State() const { return state; }
    void set_State(EngineState s);

    void SetRequested(float yaw, float pitch, float roll, float strafeRL, float strafeUD,
                      float speedFraction);
    void SetRequested(float yaw, float pitch, float roll);
    void SetRequested(float strafeRL, float strafeUD);
    void SetRequested(float speedFraction);
    void AddRequested(float yaw, float pitch, float roll);
    void SetRequestedRotation(float yawDegrees, float pitchDegrees);
    static float CapInput(float x);
    void ZeroAll(bool includingActualSpeed);
    void MaxSpeed();
    bool CanEnterCruise() const;
    void ToggleCruise();
    void EngineStall();
    void EngineRestart();
    void PlayCannotCruiseSound();
    void PlayOneShot(const std::shared_ptr<plat::AudioClip>& clip);

    // Owner: pose and the six requests. Copies refuse anything not finite and clamp the requests.
    void OnNetSerialize(plat::NetStream& stream, const plat::NetMessageInfo& info) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const plat::Collision& collision) override;

    // The per-frame step with an explicit frame time (Update passes the frame's).
    void Step(float dt);

private:
    EngineState state = EngineState::Active;
    plat::Rigidbody* rb = nullptr;
    plat::Ref<Health> health;
    plat::Ref<WarpDrive> warpDrive;
    plat::Ref<HyperDrive> hyperDrive;
    plat::Ref<PlayerMovement> pm;
    plat::Transform* thisTransform = nullptr;
    float requested_yaw_degrees = 0, requested_pitch_degrees = 0;
    bool useRequestedDegrees = false;
    double chargingStartTime = -1;
    friend struct EngineFields;
};
