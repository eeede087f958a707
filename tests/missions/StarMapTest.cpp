// Star maps: reading a map, finding a place by name or kind, and the map panel's icons, marker
// and route, in the nav computer's Map tab and on a briefing slide.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "cockpit/displays/ToolTip.h"
#include "missions/CurrentLocation.h"
#include "missions/MissionStage.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "missions/navcomp/Worldmap.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/scene/Resources.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/MissionTestSupport.h"
#include "support/TempContent.h"

using namespace plat;
using Ref_ = SolarSystemLocation::InSystemReference;

namespace {

// Runs star maps against a small made-up map and scene written to temporary content, then checks
// the shipped maps as they are. Most panel tests go through Open, which starts a one-stage mission
// so that the panel takes its map from the running stage, and then refresh the panel and read the
// scene objects back. Place positions run from -1 to 1 across the map, so on the 300 wide test map
// a position is multiplied by 150 to get panel units. The expected numbers in the tests all follow
// from that scale.
class StarMapTest : public test::MissionsTest {
protected:
    StarMapTest() {
        // Brinthorn has no display name (its kind names it), "Beacon" no icon, and the last place
        // neither, so it gets no icon at all.
        content.Write("resources/Maps/Test Map.json",
                      R"({"systemName": "Test", "background": "Maps/Test", "locations": [
            {"enemyType": "Brinthorn", "position": [0.2, -0.1], "icon": "Maps/Icons/Station"},
            {"enemyType": "HyperGate", "displayName": "Gate", "position": [-0.5, 0.5], "icon": "Maps/Icons/Gate"},
            {"displayName": "Beacon", "position": [0.9, 0.9]},
            {"enemyType": "Base", "position": [0.1, 0.1]}]})");
        // A 400 x 300 background: the map is 300 across.
        content.Write("scenes/Mapped.json", R"({"objects": [
            {"name": "Mission", "components": [{"type": "MissionSceneManager"}, {"type": "CurrentLocation"}]},
            {"name": "Map", "components": [{"type": "RectTransform", "sizeDelta": [400, 300]}, {"type": "Image"},
               {"type": "MapPanel", "tabID": "Map", "background": "Map", "locationsParent": "Map/Icons",
                "iconPrototype": "Map/Icons/Icon", "youAreHere": "Map/Here", "routeRenderer": "Map/Route"}],
             "children": [{"name": "Icons", "components": [{"type": "RectTransform"}],
                           "children": [{"name": "Icon", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"}, {"type": "ToolTip"}]}]},
                          {"name": "Here", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                          {"name": "Route", "components": [{"type": "LineRenderer", "useWorldSpace": false}]}]}]})");
    }
    // A mission of one stage in the mapped scene at `location`.
    MapPanel* Open(SolarSystemLocation::Reference location, bool showMap = true) {
        Mission* m =
            AddMission("Mapped", 0, [location](Mission* mm) { AddStage(mm, "Mapped")->location = location; });
        // Set before the mission starts, so the panel already finds the flag when the scene loads
        // and its first frames run.
        m->showMap = showMap;
        registry().StartMission(m);
        EXPECT_TRUE(WaitForScene("Mapped"));
        Frames(2);
        return GameObject::Find("Map")->GetComponent<MapPanel>();
    }
    // The icons made, not the template.
    static std::vector<GameObject*> Icons() {
        // The prototype sits under the same parent as the icons copied from it, so it is left out
        // by identity. Null children are skipped as well.
        std::vector<GameObject*> out;
        const GameObject* prototype =
            GameObject::Find("Map")->GetComponent<MapPanel>()->iconPrototype->gameObject();
        for (Transform* t : GameObject::Find("Map/Icons")->transform()->children())
            if (t && t->gameObject() != prototype) out.push_back(t->gameObject());
        return out;
    }
    // Returns nothing because the body uses ASSERT_NE, which gtest allows only in functions
    // returning void.
    void Marker(const SolarSystemLocation::Reference& location, bool shown, Vector2 at);

    // As a member of the derived fixture it is built after the MissionsTest base and before the
    // constructor body that writes into it, and destroyed before that base.
    test::TempContent content;
};

// Results are compared by address, so a lookup has to return the entry inside the map's own list
// and not a copy.
TEST_F(StarMapTest, PlacesAreFoundByDisplayNameThenByKind) {
    auto map = SolarSystemMap::Load("Test Map");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->FindLocation("Gate"), &map->locations[1]);
    EXPECT_EQ(map->FindLocation("Brinthorn"), &map->locations[0]) << "by kind";
    EXPECT_EQ(map->FindLocation("HyperGate"), &map->locations[1]) << "by kind";
    EXPECT_EQ(map->locations[0].GetDisplayName(), "Brinthorn");
    // The first and last places have no display name, yet an empty search must not match them. It
    // also logs nothing, which has to be checked before the failed search below writes that same
    // message.
    EXPECT_EQ(map->FindLocation(""), nullptr);
    EXPECT_FALSE(log.Contains("failed to location"));
    EXPECT_EQ(map->FindLocation("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("Map Test failed to location Nowhere"));
}

TEST_F(StarMapTest, TheMapTabShowsOneIconPerPlaceWithItsNameHoweverOftenItIsShown) {
    MapPanel* panel = Open({"Test Map", "", {0.3f, 0.2f}, false});
    // Refreshing twice within a frame and over three rounds catches icons that pile up: the count
    // has to stay at 3, the fourth place having neither name nor icon.
    for (int shown = 0; shown < 3; ++shown) {
        panel->OnDisplayed();
        panel->OnDisplayed();
        Frames(1);
        const std::vector<GameObject*> icons = Icons();
        ASSERT_EQ(icons.size(), 3u) << "after " << shown + 1 << " pairs of refreshes";
        std::vector<std::string> tips;
        for (GameObject* icon : icons) tips.push_back(icon->GetComponent<ToolTip>()->text);
        EXPECT_EQ(tips, (std::vector<std::string>{"Brinthorn", "Gate", "Beacon"}));
        // Gate is at (-0.5, 0.5), and half of the 300 wide map is 150, which gives (-75, 75).
        EXPECT_EQ(icons[1]->GetComponent<RectTransform>()->anchoredPosition(), (Vector2{-75, 75}));
        EXPECT_EQ(icons[0]->GetComponent<Image>()->sprite, "Maps/Icons/Station");
        EXPECT_EQ(icons[2]->GetComponent<Image>()->color.a, 0) << "no icon: clear, with its tip";
        EXPECT_TRUE(icons[2]->activeSelf());
    }
    // The map is square and takes the shorter side of the 400 x 300 background. The icons' parent
    // is given the same size, so that both share one scale and centre.
    EXPECT_EQ(panel->mapWidth, 300);
    EXPECT_EQ(GameObject::Find("Map/Icons")->GetComponent<RectTransform>()->size(), (Vector2{300, 300}));
    EXPECT_EQ(GameObject::Find("Map")->GetComponent<Image>()->sprite, "Maps/Test");
}

// The Map tab's marker for a stage placed at `location`: shown at `at` (in map widths from the
// centre), or hidden with a warning.
void StarMapTest::Marker(const SolarSystemLocation::Reference& location, bool shown, Vector2 at) {
    MapPanel* panel = Open(location);
    ASSERT_NE(panel, nullptr);
    // Drops whatever loading the scene logged, so the warning checked below can only come from
    // this refresh.
    log.Clear();
    panel->OnDisplayed();
    GameObject* here = panel->youAreHere->gameObject();
    EXPECT_EQ(here->activeSelf(), shown);
    EXPECT_EQ(log.Contains("Not showing You Are Here as it is at the default location"), !shown);
    // A hidden marker has no meaningful position, so `at` is ignored in that case.
    if (!shown) return;
    const Vector2 p = here->GetComponent<RectTransform>()->anchoredPosition();
    EXPECT_NEAR(p.x / panel->mapWidth, at.x, 1e-5f);
    EXPECT_NEAR(p.y / panel->mapWidth, at.y, 1e-5f);
}

TEST_F(StarMapTest, AStageAtCoordinatesPutsTheMarkerThere) {
    // Positions count from the centre in half widths, so 0.3 becomes 0.15 of a map width.
    Marker({"Test Map", "", {0.3f, 0.2f}, false}, true, {0.15f, 0.1f});
}
TEST_F(StarMapTest, AStageAtANamedPlacePutsTheMarkerOnIt) {
    // The coordinates are left at zero, so the marker's place can only come from Gate's own (-0.5,
    // 0.5), a quarter width each way.
    Marker({"Test Map", "Gate", {}, false}, true, {-0.25f, 0.25f});
}
TEST_F(StarMapTest, AStageLeftAtTheCentreHidesTheMarker) {
    // With no name and zero coordinates the location counts as unset, not as a place at the
    // centre.
    Marker({"Test Map", "", {}, false}, false, {});
}

TEST_F(StarMapTest, WithTheMapHiddenTheTabIsEmptyAndClear) {
    // The stage has a valid map and position, so only the mission's showMap flag can empty the
    // tab.
    MapPanel* panel = Open({"Test Map", "", {0.3f, 0.2f}, false}, false);
    panel->OnDisplayed();
    EXPECT_FALSE(panel->map);
    EXPECT_EQ(GameObject::Find("Map")->GetComponent<Image>()->color.a, 0);
    EXPECT_TRUE(Icons().empty());
    EXPECT_FALSE(panel->youAreHere->gameObject()->activeSelf());
}

TEST_F(StarMapTest, ARouteJoinsItsPointsAndAPlaceTheMapLacksGoesToTheCentre) {
    // An empty location names no map, so the panel starts without one and the first route has
    // nothing to be drawn on.
    MapPanel* panel = Open({});
    LineRenderer* line = GameObject::Find("Map/Route")->GetComponent<LineRenderer>();
    panel->ShowRoute({Ref_("Gate")});
    EXPECT_FALSE(line->enabled()) << "no map, no route";

    panel->ShowMap({"Test Map", "Gate", {}, true});
    ASSERT_TRUE(panel->map);
    CurrentLocation* here = GameObject::Find("Mission")->GetComponent<CurrentLocation>();
    ASSERT_TRUE(here->hardCodedLocation);
    EXPECT_EQ(here->hardCodedLocation->displayName, "Gate") << "the slide moves the scene's place";
    EXPECT_TRUE(panel->youAreHere->gameObject()->activeSelf());

    // A route point is either a place name or bare coordinates. Brinthorn at (0.2, -0.1) becomes
    // (30, -15), the coordinates (0.5, -0.5) become (75, -75), and the unknown name is logged and
    // drawn at the centre instead of being dropped.
    panel->ShowRoute({Ref_("Brinthorn"), Ref_(Vector2{0.5f, -0.5f}), Ref_("Nowhere")});
    EXPECT_TRUE(line->enabled());
    EXPECT_EQ(line->positions(), (std::vector<Vector3>{{30, -15, 0}, {75, -75, 0}, {0, 0, 0}}));
    EXPECT_TRUE(log.Contains("Could not find hard coded location Nowhere"));
    panel->ShowRoute({});
    EXPECT_EQ(line->positionCount(), 3) << "an empty route changes nothing";

    // A failed load must not leave the previous map or its icons on show.
    panel->ShowMap({"No Such Map", "", {}, false});
    EXPECT_TRUE(log.Contains("Could not find map No Such Map"));
    EXPECT_FALSE(panel->map);
    EXPECT_TRUE(Icons().empty());
    // Loads a map again so that Clear has something to remove.
    panel->ShowMap({"Test Map", "", {}, false});
    panel->Clear();
    EXPECT_FALSE(panel->map);
    EXPECT_FALSE(line->enabled());
    EXPECT_TRUE(Icons().empty());
}

// A turned model keeps its tilt and turns 3 degrees a second about its own up axis.
TEST_F(StarMapTest, AWorldmapTurnsAboutItsOwnUpAxis) {
    GameObject* globe = GameObject::Create("Globe");
    globe->transform()->set_localRotation(Quaternion::Euler(30, 0, 0));
    // Taken before the component is added, so the last check compares against the original tilt.
    // Turning about the world's up axis instead would swing this vector by about 15 degrees and
    // fail there.
    const Vector3 up = globe->transform()->up();
    globe->AddComponent<Worldmap>();
    // Lets the new component run once before the starting direction is read.
    Frames(1);
    const Vector3 before = globe->transform()->forward();
    Seconds(10);
    // Forward is at right angles to the turning axis, so the angle between the two directions is
    // the whole turn: 10 s at 3 degrees a second is 30.
    EXPECT_NEAR(Vector3::Angle(before, globe->transform()->forward()), 30, 0.2f);
    EXPECT_NEAR(Vector3::Angle(up, globe->transform()->up()), 0, 0.01f);
}

// The shipped maps hold every place the campaign's stages and briefings name.
TEST(ShippedStarMaps, HoldEveryPlaceTheCampaignNames) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> named = {
        {"Vespera Map", {"Hyper Gate to Juniper"}},
        {"Juniper Map",
         {"Brinthorn", "Kibinar (Gas Giant)", "Hyper Gate to Fringar", "Asteroid Field XD239", "Ice Field",
          "Hyper Gate to Vespera", "Hyper Gate to Senria Nebula"}},
        {"Fringar Map", {"Hyper Gate to Juniper", "Hyper Gate to Exode"}},
        {"Senria Nebula Map", {"Hyper Gate to Perod", "Hyper Gate to Juniper"}},
    };
    for (const auto& [name, places] : named) {
        auto map = SolarSystemMap::Load(name);
        ASSERT_TRUE(map) << name;
        EXPECT_TRUE(Resources::Exists(map->background)) << map->background;
        for (const char* place : places) {
            const SolarSystemLocation* l = map->FindLocation(place);
            ASSERT_NE(l, nullptr) << name << ": " << place;
            EXPECT_TRUE(Resources::Exists(l->icon)) << l->icon;
            // 1 is the edge of the map, half a width from the centre, so anything larger would put
            // the icon outside it.
            EXPECT_LE(std::fabs(l->position.x), 1);
            EXPECT_LE(std::fabs(l->position.y), 1);
        }
    }
}

}  // namespace
