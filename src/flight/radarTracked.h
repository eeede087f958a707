#pragma once
// An object shown on the cockpit radar: registers itself with the radar while enabled.
#include <string>

#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"

class Enemy;

class radarTracked : public plat::Behaviour {
public:
    KORVANE_COMPONENT(radarTracked)

    enum class IconState { Unknown = 0, Offscreen = 1, Onscreen = 2, Locking = 3, SelectedOffscreen = 4 };

    plat::Color blipColor = plat::Color::white();
    std::string icon;                          // blip icon, a sprite by resource name
    std::string displayName;                   // empty: the cockpit shows the entity type's name
    IconState iconState = IconState::Unknown;  // written by the radar as it places the blip
    plat::Ref<Enemy> enemy;                    // on the same object, if any
    plat::Transform* thisTransform = nullptr;

    bool VisibleOnRadar() const { return visibleOnRadar; }
    // Hiding an item drops it as the gaze target.
    void set_VisibleOnRadar(bool visible);

    virtual bool ShowDistance() { return true; }

    // What shows the items: the cockpit radar, while it lives. The items register with it, so
    // flight needs nothing of the cockpit.
    class Display {
    public:
        virtual void AddTracked(radarTracked* t) = 0;
        virtual void RemoveTracked(radarTracked* t) = 0;

    protected:
        ~Display() = default;
    };
    static inline plat::PerWorld<Display*> display{nullptr};

    // The radar runs these for the items already there when it starts, and that it shows when
    // it goes away.
    void OnRadarCreated() { Register(); }
    void OnRadarDeleted() { Unregister(); }

    void Awake() override;
    void OnEnable() override { Register(); }
    void OnDisable() override { Unregister(); }

private:
    void Register();
    void Unregister();

    bool visibleOnRadar = true;
    bool added = false;  // registered with the radar
};
