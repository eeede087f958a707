/*
 * Rebuilds the ship's status text from scratch on each update. OnEnable finds the components among
 * the panel's parents; OnUpdate then appends rows to one shared string and hands it to the tab in
 * a single call. Row and WeaponRows only append, so the string has to be cleared first. A
 * component that was not found just loses its rows.
 */
#include "missions/navcomp/StatusPanel.h"

#include <cstdio>

#include "flight/drives/Engine.h"
#include "flight/damage/Health.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/WarpDrive.h"
#include "flight/weapons/Weapon.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/data/EnumNames.h"

using namespace plat;

namespace {
// %g drops trailing zeros and keeps six significant digits: 1500 gives "1500", 0.5 gives "0.5" and
// 1234567 gives "1.23457e+06".
std::string Plain(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}
// The state indexes the name list directly, so its value has to be within that list.
std::string_view Name(EngineState s) { return EnumNamesOf(s)[size_t(s)]; }
}  // namespace

void StatusPanel::Register(TypeRegistry& types) {
    plat::Register<StatusPanel>(types, [](TypeBuilder<StatusPanel>& t) { DescribeTabFields(t); });
}

void StatusPanel::OnEnable() {
    health = GetComponentInParent<Health>(true);
    weaponSystem = GetComponentInParent<WeaponSystem>(true);
    engine = GetComponentInParent<Engine>(true);
    warp = GetComponentInParent<WarpDrive>(true);
    hyper = GetComponentInParent<HyperDrive>(true);
}

// With a line height of zero the newline does not move down, so the right-aligned value lands on
// the label's line. The height is then set back to 1em, or the following rows would be drawn over
// this one.
void StatusPanel::Row(std::string_view label, std::string_view value) {
    text.append("<align=left>").append(label).append("<line-height=0>\n<align=right>").append(value).append(
        "<line-height=1em>\n");
}

void StatusPanel::WeaponRows(const char* label, const Weapon& w) {
    Row(label, w.weaponName);
    Row("Range", Plain(w.projectileRange));
    Row("Ammunition", w.AmmoAsString());
    if (w.rechargeRate > 0) Row("Recharge rate", Plain(w.rechargeRate));
    text.append("\n");
}

void StatusPanel::OnUpdate() {
    text.clear();
    if (const Health* h = health.get()) {
        // Damage can take health below zero; a value of -5 is shown as 0.
        Row("Current Armor", std::to_string(h->health < 0 ? 0 : h->health));
        Row("Maximum Armor", std::to_string(h->fullHealth));
    }
    text.append("\n");
    if (const Engine* e = engine.get()) Row("Real Space Drive", Name(e->State()));
    if (const WarpDrive* w = warp.get()) Row("Warp Drive", Name(w->state));
    if (const HyperDrive* d = hyper.get()) Row("Hyper Drive", Name(d->state));
    text.append("\n");
    if (const WeaponSystem* ws = weaponSystem.get()) {
        if (const Weapon* p = ws->GetPrimary()) WeaponRows("Primary weapon", *p);
        if (const Weapon* s = ws->GetSecondary()) WeaponRows("Secondary weapon", *s);
    }
    SetMainText(text);
}
