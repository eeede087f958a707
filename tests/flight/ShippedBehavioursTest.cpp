// The ship-motion effects, scenery movers and visual-effect behaviours against the shipped
// content: each is a registered type, and each is either on some scene or template or listed
// below with why it is not. A listed class that content takes up must leave the list, so the
// list stays a true account of what ships unused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Content.h"

using namespace plat;

namespace {

// The names under test, spelled as the type registry and the content's "type" values spell them. A
// class added here must be registered and then either appear in content or get an entry in
// kNotOnContent, or the test fails.
const char* const kClasses[] = {
    // Thrusters and speed effects.
    "Thrusters", "Thruster", "SpeedEffectController", "DustMoteController", "ViewAngleCheck",
    // Scenery movers.
    "FlyBy", "Tumbling", "rock", "SmoothedMatch", "MountWobble", "FollowPlayer", "ExitAlongPath",
    "ResetPosition", "TurnAndMove", "RotateAboutAxis", "RotateAboutX", "RandomRotateAboutZ",
    "RandomiseStartRotation", "InvertParentScale", "BatchChildMeshes", "PositionOnLineSegment",
    // Visual-effect behaviours.
    "AnimateSpriteSheet", "BillboardChildren", "BillboardLaub", "AnimateBeam", "Blinker", "BlinkColours",
    "RandomBlinker", "RandomEnable", "RandomiseAudio", "Pulsewave", "DisplaceDecal", "GrowingPile",
    "HarvesterTractorBeam", "LineRendererFollow", "ParticleRotationToWorld", "HideAfter",
    "DeactivateAfterDelay", "Despawner", "DespawnChildren", "DetachChildrenOnDestroy", "ActivateAndOrphan",
    "RemoveIf"};

// Built and tested, on no shipped scene or template yet, and why.
const std::map<std::string, std::string> kNotOnContent = {
    {"ViewAngleCheck", "no cockpit template splits its meshes into groups that can be out of view"},
    {"Tumbling", "the shipped rocks are placed and turned by AsteroidField; the wreck's debris turns at set "
                 "rates, as a random start would move on the shared random tables the fights' shots read"},
    {"rock", "as Tumbling: the asteroid fields make, size and turn their rocks"},
    {"SmoothedMatch", "nothing authored follows another object smoothly yet"},
    {"MountWobble", "no gun or sensor mount is authored to wobble"},
    {"FollowPlayer", "nothing authored is moved to the player's position"},
    {"ExitAlongPath", "no transit scene authors an exit path"},
    {"ResetPosition", "no reset button is authored"},
    {"RandomRotateAboutZ", "the thruster flames roll by the cached rolls in code, not by this"},
    {"RandomiseStartRotation", "the asteroid fields turn their rocks themselves; on hand-placed scenery it would "
                               "draw from the world's generator, which the seeded fights share"},
    {"PositionOnLineSegment", "a marker with no behaviour; no content needs the mark"},
    {"BillboardChildren", "no sprite cloud is authored: the nebula's clouds are a fixed sky shell"},
    {"AnimateBeam", "the line renderer is drawn untextured, so a beam's texture would not show"},
    {"RandomEnable", "no template carries variants to pick from"},
    {"Pulsewave", "no shock-wave template is authored; explosions are sprite sheets"},
    {"DisplaceDecal", "no hull decals are authored"},
    {"ParticleRotationToWorld", "no particle effect is authored with a 3D start rotation"},
    {"HideAfter", "no effect is authored to hide itself after a while"},
    {"DespawnChildren", "no pooled effect is authored to ride on an object that can be destroyed"},
    {"RemoveIf", "no content is authored for another build"},
};

// Collects the names by scanning the text of the scene and template files, not by parsing JSON. A
// "type" key therefore counts at whatever depth it stands, and a name used many times is kept
// once. A missing folder makes the directory iterator throw, which fails the test.
std::set<std::string> ContentTypes() {
    std::set<std::string> types;
    // Matches "type": "FlyBy" with or without spaces round the colon and captures FlyBy. A value
    // with a dot, hyphen or space does not match, as the closing quote must follow the identifier
    // directly. The re delimiter is needed because the pattern itself contains a bracket followed
    // by a quote, which would end a plain raw string.
    const std::regex type(R"re("type"\s*:\s*"([A-Za-z_][A-Za-z_0-9]*)")re");
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(Content::Dir()) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            // The match iterator keeps positions within this string, so it has to be a named
            // object that outlives the loop, not a temporary from text.str().
            const std::string s = text.str();
            for (std::sregex_iterator m(s.begin(), s.end(), type), end; m != end; ++m) types.insert((*m)[1]);
        }
    }
    return types;
}

TEST(ShippedBehavioursTest, EachClassIsBuiltAndOnContentOrListedWithItsReason) {
    const std::set<std::string> onContent = ContentTypes();
    // Thrusters is not on the list, so content must use it. Stopping here keeps an empty read from
    // turning into a separate failure for each unlisted class, which would hide the real cause.
    ASSERT_TRUE(onContent.count("Thrusters")) << "no content read from " << Content::Dir();
    std::string present;
    for (const char* c : kClasses) {
        SCOPED_TRACE(c);
        EXPECT_NE(TypeRegistry::Instance().Find(c), nullptr) << "not a registered type";
        const bool used = onContent.count(c) != 0;
        const bool listed = kNotOnContent.count(c) != 0;
        // Together these two checks ask for exactly one of the two: ViewAngleCheck is listed and
        // so must not be in content, while Thruster is not listed and so must be.
        EXPECT_TRUE(used || listed) << "on no content and not listed";
        EXPECT_FALSE(used && listed) << "on content now: take it off the list";
        if (used) present += std::string(present.empty() ? "" : ", ") + c;
    }
    // The loop above looks up only names from kClasses, so a misspelt or dropped name in the map
    // would go unnoticed without this check in the other direction. The key is a std::string, so
    // the search compares the text and not the pointers.
    for (const auto& [name, why] : kNotOnContent)
        EXPECT_NE(std::find(std::begin(kClasses), std::end(kClasses), name), std::end(kClasses)) << name;
    // Printed for the reader of the test log; it has no part in the result.
    std::cout << "on shipped content: " << present << "\n";
}

}  // namespace
