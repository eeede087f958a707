#pragma once
// A star map drawn on a panel: the background picture, one icon per place with its name as a tool
// tip, the player's marker and, for briefings, a route line. The nav computer's Map tab and the
// briefing projection both use it. A map position p (each axis -1..1) sits p * mapWidth / 2 from
// the panel's centre.
#include <memory>
#include <vector>

#include "missions/navcomp/NavCompTab.h"
#include "missions/navcomp/SolarSystemLocation.h"
#include "platform/math/Vector2.h"

namespace plat {
class Image;
class LineRenderer;
class RectTransform;
}  // namespace plat
class CurrentLocation;
class SolarSystemMap;

class MapPanel : public NavCompTab {
public:
    KORVANE_COMPONENT(MapPanel)

    plat::Ref<plat::Image> background;               // its rectangle bounds the map
    plat::Ref<plat::Image> youAreHere;               // the player's marker
    plat::Ref<plat::RectTransform> locationsParent;  // the icons go under it
    plat::Ref<plat::Image> iconPrototype;            // inactive; carries a ToolTip
    plat::Vector2 youAreHereOffset{};
    bool showYouAreHere = true;
    plat::Ref<plat::LineRenderer> routeRenderer;
    std::shared_ptr<const SolarSystemMap> map;
    plat::Ref<CurrentLocation> currentLocation;
    float mapWidth = 0;

    // The Map tab: the scene's map, unless the mission keeps its map hidden.
    void OnDisplayed() override;
    // A briefing's map slide: that map (the one shown for an empty map name), and the scene's
    // current location moved onto it.
    void ShowMap(const SolarSystemLocation::Reference& aLocation);
    void ShowRoute(const std::vector<SolarSystemLocation::InSystemReference>& route);
    void HideRoute();
    // Rebuilds the background, the icons (icon-less ones clear when `aHideIfNoIcon`) and the marker.
    void Refresh(bool aHideIfNoIcon);
    void Clear();

    // Where a map position lands on the panel, from its centre.
    plat::Vector2 ToPanel(plat::Vector2 mapPosition) const { return mapPosition * (mapWidth / 2); }

    void Awake() override;

private:
    void FindCurrentLocation();
    void UpdateBackground();
    void AddIcons(bool aHideIfNoIcon);
    void UpdateMarker();
    std::vector<plat::Vector3> routePoints;
};
