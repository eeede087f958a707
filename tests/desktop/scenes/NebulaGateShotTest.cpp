// The Senria nebula's hyper gate as the window draws it from the cockpit of a pilot just come in
// by warp, checked by its pixels: the gate's grey frame against the violet clouds and sky.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

class NebulaGateShotTest : public test::StartupTest {
protected:
    static constexpr int kW = 640, kH = 360;
    void SetUp() override {
        const char* d = std::getenv("DISPLAY");
        if (!d || !*d) GTEST_SKIP() << "no display (run under xvfb-run)";
        std::string why;
        ASSERT_TRUE(DesktopSystem::Open(world(), {kW, kH, false, false}, why)) << why;
        Application::SetHeadless(false);
        Headset::Get().SimulateHeadset(false);
    }
    ~NebulaGateShotTest() override {
        if (pixels_) stbi_image_free(pixels_);
    }
    // `keep` names a copy left in $KORVANE_SHOT_DIR when that is set, to look at.
    void Capture(const char* keep) {
        auto path =
            std::filesystem::temp_directory_path() / ("korvane-shot-" + std::to_string(::getpid()) + ".png");
        std::string why;
        ASSERT_TRUE(world().FindSystem<DesktopSystem>()->SaveScreenshot(path.string(), why)) << why;
        int n = 0, w = 0, h = 0;
        pixels_ = stbi_load(path.string().c_str(), &w, &h, &n, 3);
        if (const char* dir = std::getenv("KORVANE_SHOT_DIR")) {
            std::error_code ec;
            std::filesystem::copy_file(path, std::filesystem::path(dir) / keep,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        std::filesystem::remove(path);
        ASSERT_NE(pixels_, nullptr);
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }
    // Pixels within r of a screen point (y from the bottom) that pass `test`.
    template <class F>
    int Count(Vector3 at, float r, F test) const {
        int n = 0;
        for (int y = int(at.y - r); y <= int(at.y + r); ++y) {
            for (int x = int(at.x - r); x <= int(at.x + r); ++x) {
                if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
                const unsigned char* p = pixels_ + (size_t(kH - 1 - y) * kW + size_t(x)) * 3;
                n += test(Rgb{p[0], p[1], p[2]}) ? 1 : 0;
            }
        }
        return n;
    }
    static bool Screen(const Vector3& world, Vector3& s) {
        Camera* cam = Camera::main();
        if (!cam) return false;
        s = cam->WorldToScreenPoint(world);
        return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < kW && s.y < kH;
    }
    static Enemy* First(EnemyType t) {
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == t && e->team != Team::Player && e->gameObject()->activeInHierarchy())
                return e.get();
        return nullptr;
    }

    unsigned char* pixels_ = nullptr;
};

TEST_F(NebulaGateShotTest, TheGateFrameStandsGreyAgainstTheNebula) {
    ASSERT_TRUE(LoadScene("Hyper Gate in Nebula", 200));
    GameObject* gate = GameObject::Find("Hyper Gate");
    ASSERT_NE(gate, nullptr);
    // On the way in from the warp arrival, 400 out from the mouth and facing it.
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    const Vector3 from{0, 0, 400};
    const Quaternion look = Quaternion::LookRotation(Vector3{0, 0, -1}, Vector3::up());
    ship->transform()->SetPositionAndRotation(from, look);
    if (auto* body = ship->GetComponent<Rigidbody>()) {
        body->set_position(from);
        body->set_rotation(look);
    }
    Frames(12, 0.05f);
    Capture("nebula-gate.png");

    Vector3 s;
    ASSERT_TRUE(Screen(gate->transform()->position(), s));
    // The frame's ring, 41 to 75 out from the middle: a lit grey (about 40, 42, 55 under the
    // nebula's light) where the sky is a dark violet (about 18, 6, 23).
    auto grey = [](Rgb p) {
        const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
        return hi > 35 && hi - lo < hi / 2;
    };
    const Vector3 rim = gate->transform()->position() + Vector3{58, 0, 0};
    Vector3 r;
    ASSERT_TRUE(Screen(rim, r));
    EXPECT_GT(Count(r, 3, grey), 10) << "the frame at the mouth's side";
    // And the sky seen through the mouth, between the middle's marker and the ring, is not.
    EXPECT_LT(Count(s + Vector3{0, 10, 0}, 2, grey), 3) << "the way through";
}

}  // namespace
