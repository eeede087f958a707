/*
 * The target arrives by event and the values by polling: TargetChanged stores the new target's
 * colour and Health, and Update resizes the bars and recolours the two weapon labels every frame.
 * Both bars are scaled from one full height, which Start reads from the own-armour bar, so that
 * bar has to stand at full height in the scene.
 */
#include "cockpit/displays/TargetHud.h"

#include "cockpit/radar/TargetByGazing.h"
#include "flight/damage/Health.h"
#include "flight/weapons/WeaponSystem.h"
#include "flight/radarTracked.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace plat;

namespace {
const Color kGrey{0.5f, 0.5f, 0.5f, 1};
}

void TargetHud::Start() {
    // Must be read before the first SetHeight, which overwrites the bar's size.
    if (healthBar) fullHealthHeight = healthBar->rectTransform()->sizeDelta().y;
    GameObject* root = transform()->root()->gameObject();
    health = root->GetComponentInChildren<Health>();
    ws = root->GetComponentInChildren<WeaponSystem>();
    targetting = root->GetComponentInChildren<TargetByGazing>();
    if (targetting) onTarget = targetting->OnTargetChanged.Add([this](radarTracked* t) { TargetChanged(t); });
}

// Keeps the width and sets the height as a share of the full one: 80 at a fraction of 0.25 becomes
// 20.
void TargetHud::SetHeight(Image* bar, float fraction) {
    if (!bar) return;
    RectTransform* rt = bar->rectTransform();
    rt->set_sizeDelta(Vector2{rt->sizeDelta().x, fullHealthHeight * fraction});
}

void TargetHud::TargetChanged(radarTracked* t) {
    if (targetBar) targetBar->color = t ? t->blipColor : Color::white();
    // A target without Health is treated like no target in Update: its bar drops to zero height
    // and both labels stay grey.
    targetHealth = t ? t->GetComponent<Health>() : nullptr;
}

void TargetHud::Update() {
    if (health) SetHeight(healthBar.get(), health->GetHealthPercentage());
    Color priColour = kGrey, secColour = kGrey;
    if (Health* th = targetHealth.get()) {
        SetHeight(targetBar.get(), th->GetHealthPercentage());
        if (health && ws) {
            const float d = Vector3::Distance(health->transform()->position(), th->transform()->position());
            const Weapon* p = ws->GetPrimary();
            const Weapon* s = ws->GetSecondary();
            if (p && d <= p->projectileRange) priColour = Color::white();
            // The secondary also needs ammunition left, while the primary is judged by range
            // alone. The limit is inclusive: a target at 900 is within a range of 900.
            if (s && s->ammo > 0 && d <= s->projectileRange) secColour = Color::white();
        }
    } else {
        SetHeight(targetBar.get(), 0);
    }
    if (pri) pri->color = priColour;
    if (sec) sec->color = secColour;
}

void TargetHud::Register(plat::TypeRegistry& types) {
    plat::Register<TargetHud>(types, [](TypeBuilder<TargetHud>& t) {
        t.Field("healthBar", &TargetHud::healthBar);
        t.Field("targetBar", &TargetHud::targetBar);
        t.Field("pri", &TargetHud::pri);
        t.Field("sec", &TargetHud::sec);
    });
}
