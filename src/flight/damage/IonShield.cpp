/*
 * Shows or hides the shield object on a script's call and spins this component's own transform.
 * The spin depends on isOn, which Start reads once from the shield object; the two bound calls
 * leave it alone.
 */
#include "flight/damage/IonShield.h"

#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void IonShield::Register(TypeRegistry& types) {
    plat::Register<IonShield>(types, [](TypeBuilder<IonShield>& t) {
        t.Field("shield", &IonShield::shield);
        t.Field("speed", &IonShield::speed);
        t.Bind("TurnShieldOn", &IonShield::TurnShieldOn);
        t.Bind("TurnShieldOff", &IonShield::TurnShieldOff);
    });
}

void IonShield::Start() {
    // A missing shield object counts as off, so nothing turns.
    isOn = shield && shield->activeSelf();
}

void IonShield::Update() {
    if (isOn) transform()->Rotate(Vector3{0, 0, 1}, speed * Time::deltaTime, Transform::Space::Self);
}

void IonShield::TurnShieldOn() {
    if (shield && !shield->activeSelf()) shield->SetActive(true);
}

void IonShield::TurnShieldOff() {
    if (shield && shield->activeSelf()) shield->SetActive(false);
}
