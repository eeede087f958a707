#pragma once
// An AI fight in the flight test scene for the benchmarks: fighters, half a side each, in two
// square blocks facing each other, out of reach of harm so the fight keeps its size, and a set
// number of bolts kept in flight aimed at them (each slot's bolt replaced once it hit, missed or
// was taken by a ship's gun).
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameBudget.h"
#include "core/Config.h"
#include "flight/pool/Pool.h"
#include "flight/damage/Health.h"
#include "flight/projectiles/Projectile.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Templates.h"
#include "platform/physics/LayerMask.h"
#include "platform/prefs/PrefStore.h"

namespace bench {

inline constexpr int kBenchBolt = -7;      // the net id that marks a bolt kept in flight here
inline constexpr float kBoltStandOff = 150;  // a bolt starts this far from the ship it is aimed at
inline constexpr float kBoltLifetime = 1.5f;

class Fight {
public:
    bool Open(int ships, int bolts, const char* dir) {
        std::filesystem::create_directories(dir);
        world_ = std::make_unique<plat::World>();
        plat::PrefStore::SetCurrent(plat::PrefStore::Open(std::string(dir) + "/prefs.db"));
        Config::Init();
        auto op = plat::SceneManager::LoadSceneAsync("Deep Space");
        for (int i = 0; i < 200 && !op->isDone; ++i) world_->Step(kHeadsetDt);
        if (!op->isDone || op->failed) return false;
        // Two square blocks 800 units apart, facing each other, away from the asteroids.
        const int perSide = (ships + 1) / 2;
        const int side = int(std::ceil(std::sqrt(double(perSide))));
        for (int i = 0; i < ships; ++i) {
            const bool enemy = i % 2 == 0;
            const int k = i / 2;
            const plat::Vector3 at{float(k % side - side / 2) * 40, float(k / side - side / 2) * 40,
                                   enemy ? 6000.0f : 5200.0f};
            plat::GameObject* s = plat::Instantiate(enemy ? "Fighter" : "AllyFighter", at,
                                                    plat::Quaternion::Euler(0, enemy ? 180 : 0, 0));
            auto* h = s->GetComponent<Health>();
            h->fullHealth = h->health = 1 << 30;
            ships_.push_back(s->transform());
        }
        layer_ = plat::LayerMask::NameToLayer("EnemyProjectiles");
        bolts_.resize(size_t(bolts));
        return true;
    }

    // Every slot whose bolt is gone gets a new one aimed at a ship from kStandOff away.
    bool TopUp() {
        auto& pool = Pool::Instance->ProjectilePool();
        for (size_t i = 0; i < bolts_.size(); ++i) {
            Projectile* p = bolts_[i].get();
            if (p && p->live() && p->netId == kBenchBolt) continue;
            next_ = (next_ + 7919) % ships_.size();
            const plat::Vector3 target = ships_[next_]->position();
            const plat::Vector3 from = Direction(i) * kBoltStandOff;
            p = pool.Spawn(plat::TemplateRef{"Bullet"}, target + from, plat::Quaternion::LookRotation(from * -1.0f),
                           false);
            if (!p) return false;
            p->gameObject()->set_layer(layer_);
            p->speed = 300;
            p->netId = kBenchBolt;
            p->OnSpawned();
            pool.Recycle(plat::Ref<Projectile>(p), kBoltLifetime);
            bolts_[i] = plat::Ref<Projectile>(p);
        }
        return true;
    }

    plat::World& world() { return *world_; }
    void Close() { world_.reset(); }

private:
    // Spread over the sphere, fixed per slot.
    static plat::Vector3 Direction(size_t i) {
        const float z = 1.0f - 2.0f * (float(i % 97) + 0.5f) / 97.0f;
        const float a = float(i) * 2.39996f;
        const float r = std::sqrt(1.0f - z * z);
        return {r * std::cos(a), r * std::sin(a), z};
    }

    std::unique_ptr<plat::World> world_;
    std::vector<plat::Transform*> ships_;
    std::vector<plat::Ref<Projectile>> bolts_;
    size_t next_ = 0;
    int layer_ = 0;
};

}  // namespace bench
