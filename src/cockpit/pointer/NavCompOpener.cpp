#include "cockpit/pointer/NavCompOpener.h"

#include "core/controls/ShipControl.h"
#include "core/Config.h"
#include "flight/NavCompArm.h"
#include "platform/animation/Animator.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/xr/Headset.h"

using namespace plat;

void NavCompOpener::Register(TypeRegistry& types) {
    plat::Register<NavCompOpener>(types, [](TypeBuilder<NavCompOpener>& t) {
        t.Field("navComp", &NavCompOpener::navComp);
        t.Bind("Open", &NavCompOpener::Open);
    });
}

void NavCompOpener::Open() {
    NavCompArm* arm = navComp.get();
    if (!arm || arm->State() != NavCompArm::Position::Closed) return;
    Animator* anim = arm->GetComponent<Animator>();
    if (!anim) return;
    // The lowering animation's event marks it open; until then the tabs keep refreshing.
    arm->set_State(NavCompArm::Position::Opening);
    anim->SetTrigger("Open");
}

void NavCompOpener::LateUpdate() {
    // Only the press that turns the view onto the screen opens it: the one that turns away leaves
    // a closed arm closed.
    const NavCompArm* arm = navComp.get();
    if (!arm || !arm->navCompActive || Headset::Get().isVrEnabled() || !Config::GetKeyDown(ShipControl::NavComp))
        return;
    Open();
}
