/*
 * Places a poke point each frame and keeps this finger tip listed with the input selector under
 * the same root. Start makes the point and registers; after that, enabling and disabling add and
 * remove it. Update attaches the point to the bone in use, turns it along the line from the eye
 * and then pulls it back.
 */
#include "cockpit/pointer/FingerTipPoke.h"

#include "cockpit/pointer/InputSelector.h"
#include "core/MyUtils.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/input/XRHands.h"
#include "platform/render/Camera.h"

using namespace plat;

void FingerTipPoke::Register(TypeRegistry& types) {
    plat::Register<FingerTipPoke>(types, [](TypeBuilder<FingerTipPoke>& t) {
        t.Field("hand", &FingerTipPoke::hand);
        t.Field("fakeFingerTipBone", &FingerTipPoke::fakeFingerTipBone);
        t.Field("myCamera", &FingerTipPoke::myCamera);
        t.Field("fingerTipBackDistance", &FingerTipPoke::fingerTipBackDistance);
    });
}

void FingerTipPoke::UpdateInputSelector(bool add) {
    InputSelector* selector = transform()->root()->gameObject()->GetComponentInChildren<InputSelector>(true);
    if (!selector) return;
    if (add)
        selector->AddPoker(this);
    else
        selector->RemovePoker(this);
}

void FingerTipPoke::Start() {
    if (!myCamera) {
        InputSelector* selector = transform()->root()->gameObject()->GetComponentInChildren<InputSelector>(true);
        if (selector && selector->centreEye) myCamera = selector->centreEye;
        else if (Camera* cam = Camera::main()) myCamera = Ref<Transform>(cam->transform());
    }
    GameObject* tip = GameObject::Create("Finger Tip Pointer " + gameObject()->name());
    tip->transform()->SetParent(transform(), false);
    tip->transform()->set_localPosition(Vector3::zero());
    fingerTip = Ref<Transform>(tip->transform());
    UpdateInputSelector(true);
}

void FingerTipPoke::OnEnable() {
    // The first enable comes before Start has made the tip, so Start registers that time and later
    // enables register here.
    if (fingerTip) UpdateInputSelector(true);
}

void FingerTipPoke::OnDisable() {
    if (fingerTip) UpdateInputSelector(false);
}

void FingerTipPoke::OnDestroy() {
    if (fingerTip) UpdateInputSelector(false);
}

void FingerTipPoke::Update() {
    Transform* tip = fingerTip.get();
    if (!tip) return;
    // The search repeats each frame until it succeeds, as the skeleton may appear late.
    if (!fingerTipBone) fingerTipBone = Ref<Transform>(MyUtils::FindDeep(MyUtils::FindDeep(transform(), "Bones"), "Hand_IndexTip"));
    // A tracked hand whose bones are not there yet pokes from the hand model's tip, not from
    // wherever the point was left.
    Transform* bone = XRHands::Get(hand).isTracked && fingerTipBone ? fingerTipBone.get() : fakeFingerTipBone.get();
    if (!bone) bone = transform();
    if (tip->parent() != bone) tip->SetParent(bone, false);
    // Undoes last frame's turn and pull-back; without this the pull-back would add up frame after
    // frame.
    tip->set_localPosition(Vector3::zero());
    tip->set_localRotation(Quaternion::identity());
    Transform* eye = myCamera.get();
    if (!eye) return;
    const Vector3 d = tip->position() - eye->position();
    // With the eye exactly on the tip there is no direction to look in, so the point stays
    // unturned on the bone.
    if (d.sqrMagnitude() == 0) {
        Log::WarningFormat("forward vector for finger tip {0} is zero. Position:{1}", MyUtils::GetPath(this),
                           eye->position().ToString());
        return;
    }
    tip->set_rotation(Quaternion::LookRotation(d, eye->up()));
    // Forward points away from the eye, so a tip 0.5 m away with a 0.02 m pull-back starts its ray
    // 0.48 m from the eye.
    tip->set_position(tip->position() - tip->forward() * fingerTipBackDistance);
}
