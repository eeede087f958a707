#include "support/Pilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cockpit/displays/HudScript.h"
#include "cockpit/radar/radar.h"
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/drives/Engine.h"
#include "flight/PlayerSingleton.h"
#include "flight/projectiles/Projectile.h"
#include "flight/weapons/Weapon.h"
#include "flight/weapons/WeaponSystem.h"
#include "missions/navcomp/NavCompControl.h"
#include "missions/navcomp/NavCompController.h"
#include "missions/navcomp/WarpHudLine.h"
#include "missions/navcomp/WarpPanel.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "missions/sensors/NavPoint.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/UiDriver.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/Time.h"
#include "platform/input/InputState.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"

using plat::InputState;
using plat::Vector3;

namespace test {

namespace {

constexpr float kRadToDeg = 57.2957795f;
// The generic pad's buttons.
constexpr int kFire = 5, kSelectTarget = 1, kCruise = 8, kNavComp = 9, kFireSecondary = 4;

float DegreesBetween(const Vector3& a, const Vector3& b) {
    const float m = a.magnitude() * b.magnitude();
    if (m <= 0) return 180;
    return std::acos(std::clamp(Vector3::Dot(a, b) / m, -1.0f, 1.0f)) * kRadToDeg;
}

bool Alive(const plat::GameObject* ship) {
    if (!ship) return false;
    const Health* h = ship->GetComponent<Health>();
    return !h || h->isAlive();
}

struct Rock {
    Vector3 centre;
    float radius;
};

std::vector<Rock> Rocks() {
    std::vector<Rock> rocks;
    const int bigMass = plat::Layers::NameToLayer("BigMass");
    for (const plat::SphereCollider* c : plat::FindObjectsOfType<plat::SphereCollider>(false))
        if (c->gameObject()->layer() == bigMass)
            rocks.push_back({c->transform()->position(), c->radius() * c->transform()->lossyScale().x});
    return rocks;
}

}  // namespace

Pilot::~Pilot() {
    ReleaseAll();
}

plat::GameObject* Pilot::Ship() {
    return PlayerSingleton::player.get().get();
}

void Pilot::Step(int frames) {
    world_.StepFrames(frames, kFrame);
    // The ship's speed as the eye judges it, over a quarter second: the body moves only on the
    // frames the physics steps it.
    const plat::GameObject* ship = Ship();
    if (!ship) {
        speedSince_ = -1;
        return;
    }
    const Vector3 p = ship->transform()->position();
    const double now = plat::Time::time;
    if (speedSince_ < 0 || now < speedSince_) {
        speedFrom_ = p;
        speedSince_ = now;
    } else if (now - speedSince_ >= 0.25) {
        speed_ = (p - speedFrom_).magnitude() / float(now - speedSince_);
        speedFrom_ = p;
        speedSince_ = now;
    }
}

void Pilot::Stick(float yaw, float pitch, float throttle) {
    throttle_ = std::clamp(throttle, 0.0f, 1.0f);
    InputState::SetAxis("Axis 1", std::clamp(yaw, -1.0f, 1.0f));
    InputState::SetAxis("Axis 2", -std::clamp(pitch, -1.0f, 1.0f));
    // The pad's throttle moves the speed asked for (up to speed up, down to slow, centred to
    // hold). In a fight the hand works it against the speed seen until that matches the
    // fraction wanted (full throttle stays pushed full): held at its fraction it only ever sped
    // up, and every pass was flown at full speed. Elsewhere it is held at the fraction, which the
    // nav point, gate and warp flights were tuned with.
    float axis = throttle_;
    if (workThrottle_ && throttle_ < 0.99f) axis = std::clamp(3 * (throttle_ - speed_ / kFullSpeed), -1.0f, 1.0f);
    InputState::SetAxis("Axis 4", -axis);
}

void Pilot::Hold(float throttle) {
    Stick(0, 0, throttle);
}

void Pilot::ReleaseAll() {
    InputState::ReleaseAll();
}

// Held for two frames and let go for one: the game sees one press.
void Pilot::Press(int button) {
    InputState::SetKey(Config::JoystickButton(0, button), true);
    Step(2);
    InputState::SetKey(Config::JoystickButton(0, button), false);
    Step(1);
}

void Pilot::PressCruise() {
    Press(kCruise);
}
void Pilot::PressNavComp() {
    Press(kNavComp);
}
void Pilot::PressSelectTarget() {
    Press(kSelectTarget);
}

float Pilot::Steer(const Vector3& direction, float throttle) {
    const plat::GameObject* ship = Ship();
    if (!ship) return 180;
    const Vector3 d = ship->transform()->InverseTransformDirection(direction);
    // Hard over while far off, easing in over the last two degrees; what is left falls in the
    // pad's dead zone.
    Stick(std::atan2(d.x, d.z) * 30, -std::atan2(d.y, d.z) * 30, throttle);
    return DegreesBetween(ship->transform()->forward(), direction);
}

bool Pilot::Face(const Vector3& direction, float degrees, float seconds, float throttle) {
    for (float t = 0; t < seconds && Ship(); t += kFrame) {
        if (Steer(direction, throttle) < degrees) {
            Hold(throttle);
            Step(2);
            return DegreesBetween(Ship()->transform()->forward(), direction) < degrees * 2;
        }
        Step();
    }
    Hold(throttle);
    return false;
}

bool Pilot::FaceTarget(const plat::Transform* target, float degrees, float seconds, float throttle) {
    for (float t = 0; t < seconds && Ship() && target; t += kFrame) {
        const Vector3 to = target->position() - Ship()->transform()->position();
        if (Steer(to, throttle) < degrees) {
            Hold(throttle);
            return true;
        }
        Step();
    }
    Hold(throttle);
    return false;
}

void Pilot::HoldSpeed(float fraction, float seconds) {
    Hold(fraction);
    world_.StepSeconds(seconds, kFrame);
}

Vector3 Pilot::AroundRocks(const Vector3& goal, float lookAhead) const {
    const plat::GameObject* ship = Ship();
    const Vector3 p = ship->transform()->position();
    Vector3 to = goal - p;
    const float length = to.magnitude();
    if (length < 1e-3f) return ship->transform()->forward();
    const Vector3 g = to / length;
    const float reach = std::min(lookAhead, length);
    constexpr float margin = 60;  // a wingspan or ten, and the AI's own rays' bend
    const Rock* worst = nullptr;
    float worstT = 1e9f;
    const std::vector<Rock> rocks = Rocks();
    for (const Rock& r : rocks) {
        const float t = Vector3::Dot(r.centre - p, g);
        if (t < -r.radius || t > reach + r.radius) continue;
        const Vector3 closest = p + g * std::max(t, 0.0f);
        if ((closest - r.centre).magnitude() < r.radius + margin && t < worstT) {
            worst = &r;
            worstT = t;
        }
    }
    if (!worst) return g;
    // Aim past the rock's rim on the side the path already leans to.
    Vector3 side = (p + g * std::max(worstT, 0.0f)) - worst->centre;
    side = side - g * Vector3::Dot(side, g);
    if (side.magnitude() < 1) side = ship->transform()->up();
    const Vector3 past = worst->centre + side.normalized() * (worst->radius + 2 * margin);
    return (past - p).normalized();
}

bool Pilot::FlyTo(const Vector3& point, float radius, float seconds, float slowWithin) {
    for (float t = 0; t < seconds && Alive(Ship()); t += kFrame) {
        const float left = (point - Ship()->transform()->position()).magnitude();
        if (left < radius) {
            Hold(throttle_);
            return true;
        }
        float throttle = 1;
        if (slowWithin > 0 && left < slowWithin) throttle = 1.0f / 3;
        Steer(AroundRocks(point, 600), throttle);
        Step();
    }
    Hold(throttle_);
    return false;
}

bool Pilot::FlyToNavPoint(const plat::Transform* navPoint, float seconds) {
    return navPoint && FlyTo(navPoint->position(), NavPoint::range * 0.8f, seconds);
}

bool Pilot::FlyThroughGate(const plat::Transform* gate, const Vector3& entrySide, float seconds,
                           float approach) {
    if (!gate) return false;
    const Vector3 side = entrySide.normalized();
    const Vector3 centre = gate->position();
    const double until = plat::Time::time + seconds;
    if (!FlyTo(centre + side * approach, 30, seconds)) return false;
    if (!Face(-side, 1, float(until - plat::Time::time), 0.5f)) return false;
    return FlyTo(centre - side * approach, 30, float(until - plat::Time::time));
}

bool Pilot::TouchingAnEnemy() {
    const plat::GameObject* ship = Ship();
    if (!ship) return false;
    const Vector3 p = ship->transform()->position();
    const Enemy* own = ship->GetComponent<Enemy>();
    const float ownRadius = own ? own->radius : 3;
    for (const auto& e : Enemy::AllEnemies()) {
        if (!e || e->team != Team::Enemy || !e->gameObject()->activeInHierarchy()) continue;
        if ((e->transform()->position() - p).magnitude() < e->radius + ownRadius + 3) return true;
    }
    return false;
}

Enemy* Pilot::NearestEnemy(const std::function<bool(const Enemy&)>& only) {
    const plat::GameObject* ship = Ship();
    if (!ship) return nullptr;
    const Vector3 p = ship->transform()->position();
    Enemy* best = nullptr;
    float bestD = 1e30f;
    for (const auto& e : Enemy::AllEnemies()) {
        if (!e || !e->gameObject()->activeInHierarchy()) continue;
        if (only ? !only(*e) : e->team != Team::Enemy) continue;
        const Health* h = e->GetComponent<Health>();
        if (h && !h->isAlive()) continue;
        const float d = (e->transform()->position() - p).magnitude();
        if (d < bestD) {
            bestD = d;
            best = e.get();
        }
    }
    return best;
}

namespace {
// "Fighter(Clone)" and "Fighter" alike: the template's name, and the gun it carries when that
// is not its first (a fighter fitted with its second primary hits three times as hard).
std::string KindOf(const Enemy& e) {
    std::string n = e.gameObject()->name();
    if (const size_t i = n.find('('); i != std::string::npos) n.resize(i);
    if (const WeaponSystem* ws = e.GetComponent<WeaponSystem>(); ws && ws->primaryWeaponIndex > 0)
        if (const Weapon* gun = ws->GetPrimary()) n += "/" + gun->weaponName;
    return n;
}
}  // namespace

void Pilot::NoteDamage(int lost) {
    const plat::GameObject* ship = Ship();
    if (!ship) return;
    const Vector3 p = ship->transform()->position();
    const Enemy* own = ship->GetComponent<Enemy>();
    const float ownRadius = own ? own->radius : 3;
    // The engines' own velocities, as flown: a bump's bounce is set on the bodies, not there.
    const Engine* ownEngine = ship->GetComponent<Engine>();
    const Vector3 ownVelocity = ownEngine ? ownEngine->globalVelocity : Vector3{};
    const Enemy* rammer = nullptr;
    const Enemy* shooter = nullptr;
    float bestCos = -2;
    for (const auto& e : Enemy::AllEnemies()) {
        if (!e || e->team != Team::Enemy || !e->gameObject()->activeInHierarchy()) continue;
        const Vector3 to = p - e->transform()->position();
        const float d = to.magnitude();
        if (d < e->radius + ownRadius + 3) rammer = e.get();
        const float c = d > 0 ? Vector3::Dot(e->transform()->forward(), to) / d : 1;
        if (d < 1200 && c > bestCos) {
            bestCos = c;
            shooter = e.get();
        }
    }
    if (rammer) {
        Source& s = damageBy[KindOf(*rammer)];
        s.rams += lost;
        const Vector3 to = (rammer->transform()->position() - p).normalized();
        const Engine* theirs = rammer->GetComponent<Engine>();
        const Vector3 theirVelocity = theirs ? theirs->globalVelocity : Vector3{};
        if (Vector3::Dot(ownVelocity, to) > Vector3::Dot(theirVelocity, -to)) s.ramsWeClosed += lost;
    } else {
        Source& s = damageBy[shooter ? KindOf(*shooter) : "?"];
        s.bolts += lost;
        if (shooter && (shooter->transform()->position() - p).magnitude() > 400) s.boltsFar += lost;
    }
}

// Of the enemies (as the pilot picks them) up to half as far again as the nearest, the one with
// the least health left: the smoking one near by rather than a fresh one a little nearer.
Enemy* Pilot::Weakest(Enemy* nearest, const Vector3& p) const {
    const float reach = (nearest->transform()->position() - p).magnitude() * 1.5f;
    Enemy* best = nearest;
    const Health* bh = nearest->GetComponent<Health>();
    int bestHealth = bh ? bh->health : 1 << 30;
    for (const auto& e : Enemy::AllEnemies()) {
        if (!e || !e->gameObject()->activeInHierarchy()) continue;
        if (firstChoice ? !firstChoice(*e) : only ? !only(*e) : e->team != Team::Enemy) continue;
        const Health* h = e->GetComponent<Health>();
        if (!h || !h->isAlive() || (e->transform()->position() - p).magnitude() > reach) continue;
        if (h->health < bestHealth) {
            bestHealth = h->health;
            best = e.get();
        }
    }
    return best;
}

bool Pilot::FightAll(float seconds) {
    struct Working {
        bool& on;
        explicit Working(bool& b) : on(b) { on = true; }
        ~Working() { on = false; }
    } working(workThrottle_);
    kills = 0;
    dodges = 0;
    boltsSeen_.clear();
    damageTaken = 0;
    damageInContact = 0;
    damageBy.clear();
    killsRammed = 0;
    std::vector<plat::Ref<Enemy>> touching, touchingNow;  // enemy hulls against ours last frame
    int healthWas = -1;
    plat::Ref<Enemy> chased;
    bool chasing = false;
    // Speeds as an eye judges them: over the last quarter second, since a ship is seen to move
    // only when the physics has stepped it.
    struct Track {
        Vector3 at{}, velocity{};
        double since = -1;
        void See(const Vector3& p, double now) {
            if (since < 0) {
                at = p;
                since = now;
                velocity = Vector3{};
            } else if (now - since >= 0.25) {
                velocity = (p - at) / float(now - since);
                at = p;
                since = now;
            }
        }
    } own, theirs;
    float breakOff = 0;  // seconds left of a break-off turn
    bool slowBreak = false;
    Vector3 breakDirection{};
    bool firing = false;
    auto fire = [&](bool on) {
        if (on != firing) InputState::SetKey(Config::JoystickButton(0, kFire), on);
        firing = on;
    };
    for (float t = 0; t < seconds; t += kFrame) {
        plat::GameObject* ship = Ship();
        if (const Health* h = ship ? ship->GetComponent<Health>() : nullptr) {
            if (healthWas >= 0 && h->health < healthWas) {
                damageTaken += healthWas - h->health;
                const int lost = healthWas - h->health;
                if (TouchingAnEnemy()) damageInContact += lost;
                NoteDamage(lost);
            }
            healthWas = h->health;
        }
        if (!Alive(ship)) break;
        {
            const Vector3 at = ship->transform()->position();
            for (const plat::Ref<Enemy>& e : touching) {
                const Health* h = e ? e->GetComponent<Health>() : nullptr;
                killsRammed += !e || !e->gameObject()->activeInHierarchy() || (h && !h->isAlive());
            }
            touchingNow.clear();
            for (const auto& e : Enemy::AllEnemies()) {
                if (!e || e->team != Team::Enemy || !e->gameObject()->activeInHierarchy()) continue;
                const Health* h = e->GetComponent<Health>();
                if ((!h || h->isAlive()) && (e->transform()->position() - at).magnitude() < e->radius + 3 + 3)
                    touchingNow.push_back(e);
            }
            touching.swap(touchingNow);
        }
        Enemy* nearest = firstChoice ? NearestEnemy(firstChoice) : nullptr;
        if (!nearest) nearest = NearestEnemy(only);
        if (!nearest) {
            if (chasing) ++kills;  // the last one
            fire(false);
            workThrottle_ = false;
            Hold(0.5f);
            return true;
        }
        const double now = plat::Time::time;
        const Vector3 p = ship->transform()->position();
        own.See(p, now);
        // Stays on one target till it is down, unless another comes in at half its range.
        Enemy* enemy = chased.get();
        const Health* chasedHealth = enemy ? enemy->GetComponent<Health>() : nullptr;
        const bool down = !enemy || !enemy->gameObject()->activeInHierarchy() ||
                          (chasedHealth && !chasedHealth->isAlive());
        if (down && chasing) ++kills;
        // A ship already smoking (under half its health) is finished off first, as a player
        // would: swapping it for each newcomer left fights lost with four fighters at a few
        // points each.
        const bool crippled = chasedHealth && chasedHealth->health * 2 < chasedHealth->fullHealth;
        if (down || (!crippled && nearest != enemy &&
                     (nearest->transform()->position() - p).magnitude() * 2 <
                         (enemy->transform()->position() - p).magnitude())) {
            if (down) nearest = Weakest(nearest, p);
            enemy = nearest;
            chased = plat::Ref<Enemy>(enemy);
            chasing = true;
            theirs = Track{};
        }
        const Vector3 tp = enemy->transform()->position();
        theirs.See(tp, now);
        const Vector3 shipVelocity = own.velocity, targetVelocity = theirs.velocity;

        const Vector3 to = tp - p;
        const float distance = to.magnitude();
        // A small ship coming at us head on closes faster than the turn away takes over the last
        // 50 units: with `headOnBreakOff` set it is broken off that many seconds out at the closing
        // speed, so the two do not meet.
        const float d1 = std::max(distance, 1.0f);
        const float closing = std::max(0.0f, -Vector3::Dot(targetVelocity - shipVelocity, to) / d1);
        const bool headOn = enemy->radius <= 5 && -Vector3::Dot(targetVelocity, to) / d1 > 50;
        // A big hull is shot from outside its own length: up against it the guns cannot bear and
        // every bump costs health.
        const bool big = enemy->radius > 15;
        // A slow ship on a collision course: the hulls would pass within 10 units of touching
        // within a second, about what a turn off takes to clear a hull. Breaking off only in the
        // last 50 units ran into a gunship, which hardly moves near its target, with the hulls
        // still overlapping. A fast ship is turned off from only inside 50 units and twice its
        // radius while closing: turning off early from a fighter coming head on gives up the
        // pass's shots.
        const float theirSpeed = targetVelocity.magnitude();
        const bool slow = theirSpeed < 0.6f * kFullSpeed;
        // A slow ship is kept off as a big hull is, by its own size and 40 more.
        const float standOff = big || slow ? 3 * enemy->radius + 40 : 0;
        const float closeIn = 50 + 2 * enemy->radius + (headOn ? headOnBreakOff * closing : 0.0f);
        const bool closingIn = distance < closeIn && Vector3::Dot(targetVelocity - shipVelocity, to) < 0;
        const float ownRadius = 3;
        const float gap = distance - enemy->radius - ownRadius;
        const Vector3 closingVelocity = shipVelocity - targetVelocity;
        const float closingSqr = Vector3::Dot(closingVelocity, closingVelocity);
        const float meetIn = closingSqr > 0 ? Vector3::Dot(to, closingVelocity) / closingSqr : -1;
        const float miss = meetIn > 0 ? (to - closingVelocity * meetIn).magnitude() : distance;
        const bool collision = slow && meetIn > 0 && meetIn < 1 && miss < enemy->radius + ownRadius + 10;
        if (breakOff <= 0 && (closingIn || collision || distance < standOff)) {
            // Closing head on, or too near: turn off across its path rather than ram it.
            breakOff = 1.5f;
            slowBreak = slow && !big;
            Vector3 across = Vector3::Cross(to, ship->transform()->up());
            if (across.magnitude() < 1e-3f) across = ship->transform()->right();
            breakDirection = (across.normalized() + ship->transform()->forward()).normalized();
        }
        Vector3 away;
        if (dodgeBolts && BoltComing(shipVelocity, away)) {
            fire(false);
            ++dodges;
            Steer(AroundRocks(p + (ship->transform()->forward() + away * 2).normalized() * 500, 400), 1);
            Step();
            continue;
        }
        if (breakOff > 0) {
            breakOff -= kFrame;
            fire(false);
            // Off a slow ship at the speed of the approach: at 45 degrees a second a slow ship
            // turns off in a tighter circle, and full throttle ran straight into the gunship.
            Steer(AroundRocks(p + breakDirection * 500, 400), slowBreak ? throttle_ : 1);
            Step();
            continue;
        }

        // Where a bolt fired now meets it: bolts carry the ship's own velocity.
        const Weapon* gun = nullptr;
        if (const WeaponSystem* ws = ship->GetComponent<WeaponSystem>()) gun = ws->GetPrimary();
        const float boltSpeed = gun ? gun->projectileSpeed : 600;
        const float range = gun ? gun->projectileRange : 900;
        Vector3 aim = tp;
        for (int i = 0; i < 3; ++i) {
            const float flight = (aim - p).magnitude() / boltSpeed;
            aim = tp + (targetVelocity - shipVelocity) * flight;
        }
        float throttle = distance > 600 ? 1.0f : distance > 250 ? 0.8f : 0.55f;
        // A big hull: closed on slowly and shot from a few hundred out, near its own speed.
        if (big && distance < 700) throttle = distance > 400 ? 0.5f : 0.15f;
        // Near a slow ship: no faster than it plus a seventh of the gap a second (at least a fifth
        // of full speed), eased from 400 units since the engine sheds only 30 u/s a second: so
        // the guns stay on it in a tight turn instead of overshooting into its hull.
        if (gap < 400 && slow && !big)
            throttle = std::min(throttle, std::max(0.2f, (theirSpeed + 0.15f * gap) / kFullSpeed));
        const Vector3 heading = AroundRocks(aim, std::min(distance, 600.0f));
        const float off = Steer(heading, throttle);
        // A hit is a bolt within the hull's size of the aim point.
        const float cone = std::max(1.5f, std::atan2(enemy->radius + 3, distance) * kRadToDeg);
        const bool clear = DegreesBetween(heading, aim - p) < 0.1f;
        fire(clear && off < cone && distance < range * 0.95f);
        Step();
    }
    fire(false);
    workThrottle_ = false;
    Hold(0.5f);
    return false;
}

// --- Docking.

bool Pilot::HeldByBeams() {
    const plat::GameObject* ship = Ship();
    if (!ship) return false;
    const Vector3 p = ship->transform()->position();
    for (const plat::LineRenderer* line : plat::FindObjectsOfType<plat::LineRenderer>(false)) {
        if (!line->enabled() || line->positionCount() < 2) continue;
        const Vector3 end = line->useWorldSpace ? line->GetPosition(line->positionCount() - 1)
                                                : line->transform()->TransformPoint(line->GetPosition(line->positionCount() - 1));
        if ((end - p).magnitude() < 0.5f) return true;
    }
    return false;
}

bool Pilot::FlyIntoHangar(const plat::Transform* hangar, const Vector3& outward, float seconds,
                          const std::function<bool()>& doorsOpen, float approach) {
    if (!hangar) return false;
    const Vector3 out = outward.normalized();
    const Vector3 centre = hangar->position();
    const Vector3 lineUp = centre + out * approach;
    const double until = plat::Time::time + seconds;
    auto left = [until] { return float(until - plat::Time::time); };
    // To the line-up point, at a third of full speed over the last kilometre so that, off the
    // throttle there, the ship stops well short of the mouth; then nose in.
    if (!FlyTo(lineUp, 20, left(), 1000)) return false;
    if (!Face(-out, 1, left(), 0)) return false;
    // Stopped on the line (off the throttle, steering onto the mouth) until the doors stand open.
    while (!(doorsOpen && doorsOpen())) {
        if (left() <= 0 || !Alive(Ship())) {
            Hold(0);
            return false;
        }
        Steer(centre - Ship()->transform()->position(), 0);
        Step();
    }
    // In along the centre line: steer at a point on it a little ahead of the ship, so a drift off
    // the line is taken back before the mouth.
    while (left() > 0 && Alive(Ship())) {
        if (HeldByBeams()) {
            ReleaseAll();
            throttle_ = 0;
            return true;
        }
        const Vector3 p = Ship()->transform()->position();
        const float along = Vector3::Dot(p - centre, out);
        const Vector3 aim = centre + out * std::max(along - 60, -approach);
        Steer(aim - p, 1.0f / 3);
        Step();
    }
    Hold(0);
    return false;
}

}  // namespace test

// ---- Warp, flown by what the screen shows ----

namespace test {

bool Pilot::WarpMarker(Vector3& screen, bool& inView) {
    const radar* r = radar::instance.get();
    const plat::Camera* cam = plat::Camera::main();
    if (!r || !cam) return false;
    for (const radar::BlipInfo& b : r->Blips()) {
        if (!dynamic_cast<const WarpRadarBlip*>(b.tracked.get())) continue;
        const plat::Renderer* rend = b.rend.get();
        if (!rend || !rend->enabled() || !b.blipTranform) return false;
        screen = cam->WorldToScreenPoint(b.blipTranform->position());
        inView = b.tracked->iconState == radarTracked::IconState::Onscreen ||
                 b.tracked->iconState == radarTracked::IconState::Locking;
        return screen.z > 0;
    }
    return false;
}

std::string Pilot::WarpLine() {
    const plat::GameObject* ship = Ship();
    const WarpHudLine* line = ship ? ship->GetComponentInChildren<WarpHudLine>(true) : nullptr;
    return line && line->textDisplay ? line->textDisplay->plainText() : std::string();
}

void Pilot::NoteWarpLine() {
    std::string line = WarpLine();
    if (warpLinesSeen.empty() || warpLinesSeen.back() != line) warpLinesSeen.push_back(std::move(line));
}

float Pilot::SteerOnScreen(const Vector3& screen, float throttle) {
    const plat::Camera* cam = plat::Camera::main();
    // Screen points to angles off the middle of the view.
    const float focal = float(cam->pixelHeight) * 0.5f / cam->halfHeightAtUnit();
    const float x = (screen.x - float(cam->pixelWidth) * 0.5f) / focal;
    const float y = (screen.y - float(cam->pixelHeight) * 0.5f) / focal;
    Stick(std::atan(x) * 30, -std::atan(y) * 30, throttle);
    return std::atan(std::sqrt(x * x + y * y)) * kRadToDeg;
}

bool Pilot::AlignOnWarpMarker(float degrees, float seconds, float throttle) {
    for (float t = 0; t < seconds && Alive(Ship()); t += kFrame) {
        NoteWarpLine();
        Vector3 at;
        bool inView = false;
        if (!WarpMarker(at, inView)) {
            Hold(throttle);
            Step();
            continue;
        }
        const float off = SteerOnScreen(at, throttle);
        if (inView && off < degrees) {
            Hold(throttle);
            Step(2);
            return WarpMarker(at, inView) && inView;
        }
        Step();
    }
    Hold(throttle);
    return false;
}

bool Pilot::AlignAndWarp(float seconds) {
    const double until = plat::Time::time + seconds;
    auto left = [&] { return float(until - plat::Time::time); };
    bool cruised = false;
    while (left() > 0 && Alive(Ship())) {
        NoteWarpLine();
        const std::string line = WarpLine();
        if (line.empty()) return false;  // no destination to warp to
        if (line.starts_with("Warp: Ready")) break;
        // Cruise engages only near full speed (the dial shows it): after a slow fight the press
        // waits until the ship is back up to speed.
        if (line.starts_with("Real Space Speed:") && line.find("Cruise") != std::string::npos && !cruised &&
            speed_ > 0.96f * kFullSpeed) {
            PressCruise();
            cruised = true;
            continue;
        }
        if (line.starts_with("Space-Time Curvature:") || line.starts_with("Obstructions:")) {
            // A rock too near or in the way: on toward the marker, round whatever is in front.
            Vector3 at;
            bool inView = false;
            for (float t = 0; t < 1 && WarpMarker(at, inView); t += kFrame) {
                const Vector3 ahead = plat::Camera::main()->ScreenPointToRay(at).direction;
                const Vector3 p = Ship()->transform()->position();
                Steer(AroundRocks(p + ahead * 3000, 1500), 1);
                Step();
            }
            if (!WarpMarker(at, inView)) Step();
            continue;
        }
        // Aligning, or holding the line while the speed builds.
        if (!AlignOnWarpMarker(line.starts_with("Alignment:") ? 0.5f : 0.3f, std::min(left(), 1.0f), 1))
            continue;
        if (!line.starts_with("Alignment:")) Step();
    }
    if (!WarpLine().starts_with("Warp: Ready")) return false;

    // The nav computer's view, its Warp tab, its button: where the flat-screen player clicks.
    plat::GameObject* ship = Ship();
    auto* arm = ship->GetComponentInChildren<NavCompControl>(true);
    auto* screen = ship->GetComponentInChildren<NavCompController>(true);
    if (!arm || !screen || !screen->tabMap.count(NavCompController::ActiveTab::Warp)) return false;
    if (!arm->navCompActive) PressNavComp();
    // The arm takes a moment to swing down.
    for (float t = 0; t < 1.5f && !arm->navCompActive; t += kFrame) Step();
    if (!arm->navCompActive) return false;  // the pad has no nav computer control
    UiDriver ui(world_);
    auto* warpTab = dynamic_cast<WarpPanel*>(screen->activePanel.get());
    if (!warpTab) {
        plat::Button* tab = screen->tabMap[NavCompController::ActiveTab::Warp]->button.get();
        auto* rt = tab ? tab->GetComponent<plat::RectTransform>() : nullptr;
        if (!rt || !ui.ClickAt(rt, rt->rect().center())) return false;
        warpTab = dynamic_cast<WarpPanel*>(screen->activePanel.get());
    }
    if (!warpTab || !warpTab->warpButton) return false;
    // The tab refreshes twice a second.
    for (float t = 0; t < 1 && !warpTab->warpButton->interactable; t += kFrame) Step();
    if (!warpTab->warpButton->interactable) return false;
    auto* button = warpTab->warpButton->GetComponent<plat::RectTransform>();
    return button && ui.ClickAt(button, button->rect().center());
}

// ---- The secondary weapon ----

std::string Pilot::HudLine(const std::string& label) {
    const plat::GameObject* ship = Ship();
    const HudScript* hud = ship ? ship->GetComponentInChildren<HudScript>(true) : nullptr;
    if (!hud || !hud->textDisplay) return "";
    const std::string text = hud->textDisplay->plainText();
    size_t at = text.rfind(label, 0) == 0 ? 0 : text.find("\n" + label);
    if (at == std::string::npos) return "";
    at += at == 0 ? label.size() : label.size() + 1;
    return text.substr(at, text.find('\n', at) - at);
}

void Pilot::PressFireSecondary() {
    Press(kFireSecondary);
}

bool Pilot::LockOn(const plat::Transform* target, float seconds, float throttle) {
    const double until = plat::Time::time + seconds;
    if (!FaceTarget(target, 1, seconds, throttle)) return false;
    PressSelectTarget();
    while (plat::Time::time < until && Ship() && target) {
        if (HudLine("Lock: ").rfind("LOCKED", 0) == 0) return true;
        Steer(target->position() - Ship()->transform()->position(), throttle);
        Step();
    }
    Hold(throttle);
    return false;
}

bool Pilot::ShootAt(const plat::Transform* target, float size, float seconds, float range) {
    const plat::Ref<plat::GameObject> thing(target ? target->gameObject() : nullptr);
    bool firing = false;
    auto fire = [&](bool on) {
        if (on != firing) InputState::SetKey(Config::JoystickButton(0, kFire), on);
        firing = on;
    };
    for (float t = 0; t < seconds && Alive(Ship()); t += kFrame) {
        if (!thing || !thing->activeInHierarchy()) {
            fire(false);
            return true;
        }
        const Vector3 to = thing->transform()->position() - Ship()->transform()->position();
        const float distance = to.magnitude();
        // Closing at speed until in range, then slowly, so the ship does not overfly it.
        const float off = Steer(to, distance > range ? 1.0f : 0.1f);
        fire(distance < range * 1.5f && off < std::max(1.0f, std::atan2(size, distance) * kRadToDeg));
        Step();
    }
    fire(false);
    return false;
}

bool Pilot::BoltComing(const Vector3& shipVelocity, Vector3& away) {
    const plat::GameObject* ship = Ship();
    if (!ship) return false;
    const int enemyBolts = plat::Layers::NameToLayer("EnemyProjectiles");
    const Vector3 p = ship->transform()->position();
    std::map<const void*, Vector3> now;
    float soonest = 1.0f;
    bool coming = false;
    for (Projectile* b : plat::FindObjectsOfType<Projectile>()) {
        const plat::GameObject* go = b->gameObject();
        if (go->layer() != enemyBolts || !go->activeInHierarchy()) continue;
        const Vector3 at = go->transform()->position();
        now[go] = at;
        auto was = boltsSeen_.find(go);
        if (was == boltsSeen_.end()) continue;
        // As seen from one frame to the next, against our own motion.
        const Vector3 v = (at - was->second) / kFrame - shipVelocity;
        const Vector3 rel = at - p;
        const float vv = Vector3::Dot(v, v);
        if (vv < 1) continue;
        const float t = -Vector3::Dot(rel, v) / vv;
        if (t <= 0 || t > soonest) continue;
        const Vector3 miss = rel + v * t;
        if (miss.magnitude() > 8) continue;
        soonest = t;
        coming = true;
        // Away from where it will pass; straight across its line when it comes dead on.
        Vector3 off = miss.magnitude() > 0.5f ? -miss : Vector3::Cross(v, ship->transform()->up());
        away = off.normalized();
    }
    boltsSeen_ = std::move(now);
    return coming;
}

}  // namespace test
