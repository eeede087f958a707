/*
 * Draws a solar system map with its icons, the player's marker and a route. OnDisplayed takes the
 * map from the scene's CurrentLocation, while ShowMap loads one by name and writes it back to that
 * component. Both end in Refresh, which rebuilds the panel from `map`. ShowRoute places its points
 * with the same map and width, so it must come after the map has been shown.
 */
#include "missions/navcomp/MapPanel.h"

#include <algorithm>

#include "cockpit/displays/ToolTip.h"
#include "missions/CurrentLocation.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace plat;

void MapPanel::Register(TypeRegistry& types) {
    plat::Register<MapPanel>(types, [](TypeBuilder<MapPanel>& t) {
        DescribeTabFields(t);
        t.Field("background", &MapPanel::background);
        t.Field("youAreHere", &MapPanel::youAreHere);
        t.Field("locationsParent", &MapPanel::locationsParent);
        t.Field("iconPrototype", &MapPanel::iconPrototype);
        t.Field("youAreHereOffset", &MapPanel::youAreHereOffset);
        t.Field("showYouAreHere", &MapPanel::showYouAreHere);
        t.Field("routeRenderer", &MapPanel::routeRenderer);
    });
}

void MapPanel::Awake() {
    FindCurrentLocation();
}

void MapPanel::FindCurrentLocation() {
    // Searches only while the reference is empty, so a location not found in Awake is looked for
    // again when a map is shown.
    if (!currentLocation) currentLocation = FindObjectOfType<CurrentLocation>();
}

void MapPanel::OnDisplayed() {
    Missions* registry = Missions::instance;
    const Mission* mission = registry ? registry->currentMission : nullptr;
    // Without a mission the map is allowed. When the mission hides its map, `map` keeps its
    // earlier value, which is null if nothing has set it, and Refresh then draws a blank panel.
    if (!mission || mission->showMap) {
        FindCurrentLocation();
        if (const CurrentLocation* here = currentLocation.get()) {
            if (const auto& place = here->hardCodedLocation; place && place->system)
                map = std::shared_ptr<const SolarSystemMap>(place,
                                                            place->system);  // the place keeps its map alive
            else
                map = here->system;
        }
    }
    Refresh(true);
}

void MapPanel::ShowMap(const SolarSystemLocation::Reference& aLocation) {
    // An empty map name keeps the map shown (a slide that only moves the marker).
    if (!aLocation.mapName.empty()) {
        // A failed load leaves `map` null, so the refresh clears the background, adds no icons and
        // hides the marker.
        map = SolarSystemMap::Load(aLocation.mapName);
        if (!map) Log::ErrorFormat("Could not find map {0}", aLocation.mapName);
    }
    showYouAreHere = aLocation.showPlayerLocation;
    FindCurrentLocation();
    // The scene's component is changed, not a copy, so a later OnDisplayed starts from this map.
    if (CurrentLocation* here = currentLocation.get()) {
        here->system = map;
        here->location = aLocation.locationCoordinates;
        here->locationName = aLocation.hardCodedLocationName;
        const SolarSystemLocation* found = map ? map->FindLocation(aLocation.hardCodedLocationName) : nullptr;
        // The pointer leads into the map's own data, so it shares ownership with the map and stays
        // valid as long as it is held. An unknown name gives null, and the marker falls back to
        // the plain coordinates.
        here->hardCodedLocation = found ? std::shared_ptr<const SolarSystemLocation>(map, found) : nullptr;
    }
    Refresh(true);
}

void MapPanel::ShowRoute(const std::vector<SolarSystemLocation::InSystemReference>& route) {
    LineRenderer* line = routeRenderer.get();
    if (!line) return;
    if (!map) {
        line->set_enabled(false);
        return;
    }
    // An empty route leaves the line as it was, shown or hidden; HideRoute is the way to take it
    // off.
    if (route.empty()) return;
    routePoints.clear();
    for (const SolarSystemLocation::InSystemReference& point : route) {
        Vector2 at = point.locationCoordinates;
        // A name overrides the point's coordinates. One that is not on the map is logged and drawn
        // at the centre, so the line keeps one point per route entry.
        if (!point.hardCodedLocationName.empty()) {
            const SolarSystemLocation* place = map->FindLocation(point.hardCodedLocationName);
            if (!place)
                Log::ErrorFormat("Could not find hard coded location {0}", point.hardCodedLocationName);
            at = place ? place->position : Vector2{};
        }
        const Vector2 p = ToPanel(at);
        routePoints.push_back({p.x, p.y, 0});
    }
    line->SetPositions(routePoints);
    line->set_enabled(true);
}

void MapPanel::HideRoute() {
    if (LineRenderer* line = routeRenderer.get()) line->set_enabled(false);
}

void MapPanel::Clear() {
    map = nullptr;
    Refresh(true);
    HideRoute();
}

void MapPanel::Refresh(bool aHideIfNoIcon) {
    if (RectTransform* parentRect = locationsParent.get()) {
        // Detached as well as destroyed, so the new icons are the only children from now on.
        GameObject* prototype = iconPrototype ? iconPrototype->gameObject() : nullptr;
        Transform* parentTransform = parentRect->transform();
        // Runs from the last child down because detaching a child shifts the indices of those
        // after it.
        for (int i = parentTransform->childCount() - 1; i >= 0; --i) {
            GameObject* icon = parentTransform->GetChild(i)->gameObject();
            // The prototype may sit among the icons, and AddIcons still needs it for copying.
            if (icon == prototype) continue;
            icon->transform()->SetParent(nullptr, false);
            icon->SetActive(false);
            Destroy(icon);
        }
    }
    // The background comes first because it sets mapWidth, by which the icons and the marker are
    // scaled.
    UpdateBackground();
    AddIcons(aHideIfNoIcon);
    UpdateMarker();
}

void MapPanel::UpdateBackground() {
    Image* bg = background.get();
    if (!bg) return;
    if (!map) {
        bg->color = Color{1, 1, 1, 0};
        bg->sprite.clear();
        return;
    }
    bg->color = Color::white();
    bg->sprite = map->background;
    const Vector2 size = bg->rectTransform()->size();
    // The shorter side is used so the square map fits. A 800 by 600 background gives 600, and
    // ToPanel then puts (0.5, -1) at (150, -300).
    mapWidth = std::min(size.x, size.y);
}

void MapPanel::AddIcons(bool aHideIfNoIcon) {
    RectTransform* parentRect = locationsParent.get();
    const Image* prototype = iconPrototype.get();
    if (!map || !parentRect || !prototype) return;
    parentRect->SetSize({mapWidth, mapWidth});
    for (const SolarSystemLocation& place : map->locations) {
        // A place with neither icon nor name has nothing to draw and nothing to say in a tool tip.
        if (place.icon.empty() && place.displayName.empty()) continue;
        GameObject* copy = Instantiate(prototype->gameObject(), parentRect->transform());
        Image* icon = copy ? copy->GetComponent<Image>() : nullptr;
        if (!icon) continue;
        icon->sprite = place.icon;
        // A place without an icon keeps its tool tip but shows nothing.
        if (place.icon.empty() && aHideIfNoIcon) icon->color.a = 0;
        // The prototype is inactive, so its copy has to be switched on.
        copy->SetActive(true);
        icon->rectTransform()->set_anchoredPosition(ToPanel(place.position));
        if (ToolTip* tip = copy->GetComponent<ToolTip>()) tip->text = place.GetDisplayName();
    }
}

void MapPanel::UpdateMarker() {
    Image* marker = youAreHere.get();
    if (!marker) return;
    const CurrentLocation* here = currentLocation.get();
    if (!here || !map) {
        marker->gameObject()->SetActive(false);
        return;
    }
    // A hard-coded place wins over the free coordinates. The offset is in map units, as it is
    // added before ToPanel scales the sum.
    const Vector2 at =
        (here->hardCodedLocation ? here->hardCodedLocation->position : here->location) + youAreHereOffset;
    marker->rectTransform()->set_anchoredPosition(ToPanel(at));
    bool shown = showYouAreHere;
    // Exactly (0, 0) is taken to mean that no location was set. The test is made on the sum, so it
    // includes the offset.
    if (at.x == 0 && at.y == 0) {
        Log::Warning("Not showing You Are Here as it is at the default location");
        shown = false;
    }
    marker->gameObject()->SetActive(shown);
}
