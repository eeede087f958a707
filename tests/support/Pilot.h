#pragma once
// A pilot for end-to-end tests: it flies the player ship through the generic pad's controls
// only (stick, throttle, buttons), as a player's hands would, and looks at the world as a
// player looks out of the canopy: where things are and how they move. Nothing it does reaches
// into the ship's state. Each manoeuvre steps the world until it is done or its time is up and
// says which.
//
// The pad is the generic table's: yaw on axis 1, pitch on axis 2 inverted, throttle on axis 4
// inverted (the pad's default throttle mode: the axis speeds the ship up or slows it, centred it
// holds; in a fight the pilot works it to a fraction of full speed), fire on button 5, select
// target on 1, cruise on 8, nav computer on 9.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/math/Vector3.h"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat
class Enemy;

namespace test {

class Pilot {
public:
    static constexpr float kFrame = 1.0f / 72;
    // The player ship's full speed, as its pilot knows it from the manual.
    static constexpr float kFullSpeed = 150;

    explicit Pilot(plat::World& world) : world_(world) {}
    ~Pilot();

    // The ship flown: the player ship of the scene now loaded (null between scenes).
    static plat::GameObject* Ship();

    // One frame of hands on the pad: the stick turned toward a world direction (hard over when
    // far off, easing in), the throttle at `throttle` (0..1). Returns degrees off `direction`.
    float Steer(const plat::Vector3& direction, float throttle);
    // Hands off the stick with the throttle left where `throttle` puts it.
    void Hold(float throttle);
    void ReleaseAll();

    // Turns until the nose is within `degrees` of the direction (or of the target, followed as
    // it moves), then centres the stick.
    bool Face(const plat::Vector3& direction, float degrees = 1, float seconds = 20, float throttle = 0);
    bool FaceTarget(const plat::Transform* target, float degrees = 1, float seconds = 20, float throttle = 0);
    // Holds the throttle at `fraction` of full speed for the seconds, the stick centred.
    void HoldSpeed(float fraction, float seconds);
    // One press of the cruise button.
    void PressCruise();
    // One press of the nav computer button (opens or closes it).
    void PressNavComp();
    // One press of the select-target button.
    void PressSelectTarget();

    // Flies to within `radius` of the point, around any rock on the way; false when the time ran
    // out first. `slowWithin`: the throttle eases to a third over the last that many units.
    bool FlyTo(const plat::Vector3& point, float radius, float seconds, float slowWithin = 0);
    // To a nav point: within its arrival range.
    bool FlyToNavPoint(const plat::Transform* navPoint, float seconds);
    // Through a gate: lined up on the point `approach` out along the side it is entered from,
    // then straight through its middle to as far beyond.
    bool FlyThroughGate(const plat::Transform* gate, const plat::Vector3& entrySide, float seconds,
                        float approach = 300);

    // --- Warp, flown by what the screen shows: the destination's marker on the forward view,
    // the HUD's warp line, the Warp tab and its button. ---
    // The warp destination's radar marker as the forward view shows it: its screen point and
    // whether it is the in-view mark (else a rim arrow); false while none is drawn.
    static bool WarpMarker(plat::Vector3& screen, bool& inView);
    // The HUD's warp line, plain text ("" without a destination).
    static std::string WarpLine();
    // Turns until the in-view marker sits within `degrees` of the middle of the view, by the
    // marker alone, then centres the stick. `throttle` is held meanwhile.
    bool AlignOnWarpMarker(float degrees = 0.5f, float seconds = 30, float throttle = 1);
    // Lines up on the marker, goes into cruise when the line asks for it, waits (still holding the
    // marker) until the line says the button can be pressed, then opens the nav computer's view,
    // shows the Warp tab with its tab button and presses its warp button. True once the button
    // was pressed while the tab showed it pressable.
    bool AlignAndWarp(float seconds);
    // The last lines the HUD's warp line showed, oldest first, one entry per change.
    std::vector<std::string> warpLinesSeen;

    // The nearest live enemy-side ship, or, when `only` is given, the nearest live entity it
    // admits (of any side); null when there is none.
    static Enemy* NearestEnemy(const std::function<bool(const Enemy&)>& only = {});
    Enemy* Weakest(Enemy* nearest, const plat::Vector3& p) const;
    // An enemy hull within a few units of the ship's.
    static bool TouchingAnEnemy();
    // Chases the nearest enemy and shoots it, leading it by the gun's bolt speed, until no
    // enemy is left (true) or the time is up or the ship is lost (false). Keeps clear of rocks
    // and breaks off rather than ram.
    bool FightAll(float seconds);
    // Seconds out, at the closing speed, that FightAll turns off a small ship coming at it head
    // on (0: only at the last 50 units, as against a swarm where breaking off early costs the
    // fight). A clean run against a lone fighter wants about 1.5: no joust, no ram.
    float headOnBreakOff = 0;
    // Whether FightAll watches the enemy's bolts in flight (seen as they come: where each streak
    // is and how it moves) and turns off the line of one that would pass within a few units of
    // the ship in the next second, guns off meanwhile. Off by default: it trades shots for hull.
    bool dodgeBolts = false;
    int dodges = 0;  // turns off a bolt's line in the last FightAll
    // What FightAll goes after, as a player picks targets: every enemy-side ship when empty, else
    // only the entities this admits, of any side (the rest are left to themselves).
    std::function<bool(const Enemy&)> only;
    // The ships FightAll goes for first while any is left (of any side, as `only`), the nearest of them, as a pilot told
    // to stop the bombers would (an escort closing to half the range still draws it off); none:
    // the nearest of all.
    std::function<bool(const Enemy&)> firstChoice;
    // What the last FightAll saw: enemies downed, health lost, and of that what was lost while
    // touching an enemy ship (rammed).
    int kills = 0;
    int damageTaken = 0;
    int damageInContact = 0;
    // The same health lost by where it came from, per kind of enemy ship (its template's name):
    // gunfire (charged to the ship whose nose points nearest at ours) and ramming, and of the
    // ramming how much came while our ship closed faster than theirs (our own flying); of the
    // gunfire how much came from over 400 units out.
    struct Source {
        int bolts = 0, boltsFar = 0, rams = 0, ramsWeClosed = 0;
    };
    std::map<std::string, Source> damageBy;
    // Of the enemies downed in the last FightAll, those that went down while touching our ship
    // (rammed, by either side).
    int killsRammed = 0;

    // --- Docking.
    // Into a hangar whose mouth faces `outward` from `hangar` (its middle): lined up `approach`
    // out on the mouth's centre line, nose in, it waits there, stopped, until `doorsOpen` (what
    // the pilot sees of the doors) says the way in is clear, then flies in at a third of full
    // speed along the centre line. Once the hangar's tractor beams reach the ship (a beam drawn
    // to it) the hands leave the controls and it returns true; false when the time ran out or
    // the ship was lost first.
    bool FlyIntoHangar(const plat::Transform* hangar, const plat::Vector3& outward, float seconds,
                       const std::function<bool()>& doorsOpen, float approach = 250);
    // A beam drawn to the ship: a shown line whose end is on the ship.
    static bool HeldByBeams();

    // --- The secondary weapon, aimed through the lock, by what the HUD shows.
    // The rest of the HUD line that starts with `label` ("Lock: ", "Sec Ammo: "), "" without it.
    static std::string HudLine(const std::string& label);
    // One press of the secondary fire button.
    void PressFireSecondary();
    // Turns onto the target and presses select target with the nose on it, then keeps the nose
    // on it until the HUD's lock line reads LOCKED; true once it does.
    bool LockOn(const plat::Transform* target, float seconds, float throttle = 0.2f);
    // --- Shooting at a still thing (a crystal, a wreck): lined up on it from `range` out, the
    // trigger held while the nose is within the thing's size of it, until it is gone (true) or
    // the time is up (false).
    bool ShootAt(const plat::Transform* target, float size, float seconds, float range = 400);

private:
    void Stick(float yaw, float pitch, float throttle);
    void Press(int button);
    void Step(int frames = 1);
    // The direction to fly to make for `goal` without flying into a rock: bent round the first
    // big mass whose sphere lies across the path within `lookAhead`.
    // The stick toward a point of the forward view (screen points), hard over far off.
    float SteerOnScreen(const plat::Vector3& screen, float throttle);
    void NoteWarpLine();
    void NoteDamage(int lost);
    // The way off the line of the nearest enemy bolt about to pass within a few units, if one is.
    bool BoltComing(const plat::Vector3& shipVelocity, plat::Vector3& away);
    std::map<const void*, plat::Vector3> boltsSeen_;
    plat::Vector3 AroundRocks(const plat::Vector3& goal, float lookAhead) const;

    plat::World& world_;
    float throttle_ = 0;
    float speed_ = 0;  // the ship's speed as last judged, u/s
    plat::Vector3 speedFrom_{};
    double speedSince_ = -1;
    bool workThrottle_ = false;  // in a fight: the throttle worked to a speed
};

}  // namespace test
