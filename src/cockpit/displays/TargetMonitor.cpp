/*
 * The work is split by how often it is needed. TargetChanged, run by the targeting event, settles
 * the name and the Health, while UpdateTarget, run by a repeating timer, refreshes range and
 * armour. TargetChanged ends by calling UpdateTarget, so a new target does not wait for the next
 * tick.
 */
#include "cockpit/displays/TargetMonitor.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "cockpit/radar/TargetByGazing.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/radarTracked.h"
#include "flight/Bot.h"
#include "core/MultiplayerUtils.h"
#include "flight/OtherPlayer.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using namespace plat;

namespace {
// The unsigned char parameter is needed because std::toupper is undefined for negative values,
// which a plain char can hold.
std::string Upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

// Pilot names come from other peers: shown as written, never as markup.
std::string PilotName(int id) {
    return RichText::Escape(MultiplayerUtils::GetPlayerName(id));
}
}  // namespace

void TargetMonitor::Start() {
    targetting = transform()->root()->gameObject()->GetComponentInChildren<TargetByGazing>();
    if (targetting) onTarget = targetting->OnTargetChanged.Add([this](radarTracked* t) { TargetChanged(t); });
    // Takes the bar's real state, since ShowArmour does nothing when the wanted state equals this
    // flag.
    showingArmour = armour && armour->gameObject()->activeSelf();
    UpdateTarget();
    // The method is found by its name, so this string has to match the one bound in Register.
    InvokeRepeating("UpdateTarget", 0.2f, 0.2f);
}

void TargetMonitor::ShowArmour(bool show) {
    if (!armour || show == showingArmour) return;
    armour->gameObject()->SetActive(show);
    showingArmour = show;
}

// The name comes from the first source that fits: bot, other player, the object's own display
// name, enemy type, and last a scanning notice. Bot and OtherPlayer are looked for on the target's
// root, Health on the tracked object itself.
void TargetMonitor::TargetChanged(radarTracked* t) {
    if (t) {
        targetHealth = t->GetComponent<Health>();
        GameObject* root = t->transform()->root()->gameObject();
        if (const Bot* bot = root->GetComponent<Bot>()) {
            targetName_ = PilotName(bot->id);
        } else if (const OtherPlayer* other = root->GetComponent<OtherPlayer>()) {
            targetName_ = PilotName(other->ownerActorNumber);
        } else if (!t->displayName.empty()) {
            targetName_ = Upper(t->displayName);
        } else if (const Enemy* e = t->enemy.get()) {
            targetName_ = Upper(Enemy::DisplayName(e->enemyType));
        } else {
            targetName_ = "SCANNING...";
        }
    } else {
        targetName_ = "NONE";
        targetHealth = nullptr;
    }
    // The zero line height keeps the line break from moving down, so the label on the left and the
    // name on the right share one row.
    if (target) target->set_text("<align=left>TARGET:<line-height=0>\n<align=right>" + targetName_);
    UpdateTarget();
}

// The target is asked for anew, but its Health is the one TargetChanged stored, so the two agree
// only once that has run for the current target. Without a target the bar is hidden and the range
// blanked.
void TargetMonitor::UpdateTarget() {
    radarTracked* t = targetting ? targetting->Target() : nullptr;
    if (!t) {
        ShowArmour(false);
        if (range) range->set_text("");
        return;
    }
    Health* h = targetHealth.get();
    ShowArmour(h != nullptr);
    if (range) {
        if (t->ShowDistance()) {
            const float d = Vector3::Distance(transform()->position(), t->transform()->position());
            // Rounds to whole metres: 149.6 reads as "150m".
            text = std::to_string(std::lround(d));
            text += 'm';
            range->set_text(text);
        } else {
            range->set_text("");
        }
    }
    if (h && armour) {
        armour->Max = h->fullHealth;
        armour->Value = h->health;
    }
}

void TargetMonitor::Register(plat::TypeRegistry& types) {
    plat::Register<TargetMonitor>(types, [](TypeBuilder<TargetMonitor>& t) {
        t.Field("target", &TargetMonitor::target);
        t.Field("range", &TargetMonitor::range);
        t.Field("armour", &TargetMonitor::armour);
        t.Bind("UpdateTarget", &TargetMonitor::UpdateTarget);
    });
}
