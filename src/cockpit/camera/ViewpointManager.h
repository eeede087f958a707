#pragma once
// The single active viewpoint of the player: activates the holder of the requested kind,
// deactivates the others, carries the gaze pointer there and tells listeners. A request made
// before the scene's manager exists, or for a kind no holder offers yet, is kept and taken up
// when the manager starts or such a holder registers.
#include <vector>

#include "cockpit/camera/ViewpointLocation.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/PerWorld.h"

namespace Viewpoint {

class Holder;

class Manager : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ViewpointManager)

    static inline plat::PerWorld<Manager*> instance{nullptr};
    static inline plat::PerWorld<Location> startLocation{Location::None};

    Location current = Location::Unknown;
    Location requested = Location::Unknown;
    std::vector<Holder*> registeredHolders;
    plat::Ref<plat::Transform> gazePointer;  // the headset's UI gaze pointer, when the scene has one
    plat::Event<Holder*> OnHolderChanged;

    Holder* CurrentHolder() const { return currentHolder.get(); }

    static void SetViewpointLocation(Location loc);
    static Location GetViewpointLocation();

    void Set(Location loc);
    void OnAddHolder(Holder* h);
    void OnRemoveHolder(Holder* h);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    plat::Ref<Holder> currentHolder;
};

}  // namespace Viewpoint
