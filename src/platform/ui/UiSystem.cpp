/*
 * Holds the canvases and event systems that were added, without owning them, and runs them on each
 * Poll. Overlays are fitted before the event system runs, so pointer handling works on canvases
 * already fitted to the screen.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace plat {

UiSystem::UiSystem() {
    canvases_.reserve(32);
    eventSystems_.reserve(2);
}

UiSystem* UiSystem::Of(const Component* c) {
    World* w = c && c->gameObject() ? c->gameObject()->world() : nullptr;
    // A null component, or one outside a world, falls back to the current world.
    if (!w) w = World::CurrentOrNull();
    return w ? &w->System<UiSystem>() : nullptr;
}

void UiSystem::Poll() {
    for (Canvas* c : canvases_) {
        if (c->renderMode == RenderMode::ScreenSpaceOverlay) c->FitToScreen();
    }
    // Only the earliest added one still listed is run.
    if (!eventSystems_.empty()) eventSystems_.front()->Process();
}

void UiSystem::Add(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void UiSystem::Remove(Canvas* c) { std::erase(canvases_, c); }
void UiSystem::Add(EventSystem* e) {
    if (std::find(eventSystems_.begin(), eventSystems_.end(), e) == eventSystems_.end()) eventSystems_.push_back(e);
}
void UiSystem::Remove(EventSystem* e) { std::erase(eventSystems_, e); }

}  // namespace plat
