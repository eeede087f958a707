// Campaign mission 13's start as the window draws it: the destroyer Valiant parked off
// Brinthorn's hangar, seen from just outside it, checked by its pixels: the grey hull against
// the sky.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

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

class IncomingShotTest : public test::StartupTest {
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
    ~IncomingShotTest() override {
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

TEST_F(IncomingShotTest, TheValiantParkedOffTheStationShowsItsGreyHullAgainstTheSky) {
    Missions::Init();
    Mission* m = nullptr;
    for (const auto& each : Missions::instance->missions)
        if (each->campaignNum == 13) m = each.get();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(Missions::instance->StartMission(m), nullptr);
    for (int i = 0; i < 20 * 60 && !(m->stageID == 0 && First(EnemyType::Valiant)); ++i) Frames(1, 0.05f);
    Seconds(2, 0.05f);
    Enemy* valiant = First(EnemyType::Valiant);
    ASSERT_NE(valiant, nullptr);

    // Out past the hangar's mouth, above and to the side, looking down at the Valiant with the
    // station beyond: as a pilot just launched sees it.
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    const Vector3 v = valiant->transform()->position();
    const Vector3 from = v + Vector3{160, 60, -220};
    const Quaternion look = Quaternion::LookRotation(v - from, Vector3::up());
    ship->transform()->SetPositionAndRotation(from, look);
    if (auto* body = ship->GetComponent<Rigidbody>()) {
        body->set_position(from);
        body->set_rotation(look);
    }
    Frames(12);
    Capture("incoming-valiant-parked.png");

    const Color tint = RenderSettings::skybox()->GetColor("_Tint");
    const int sky = int((tint.r + tint.g + tint.b) * 255);
    Vector3 s;
    ASSERT_TRUE(Screen(v, s));
    EXPECT_GT(Count(s, 6, [&](Rgb p) { return p.sum() > sky + 120; }), 60) << "the hull";
}

}  // namespace
