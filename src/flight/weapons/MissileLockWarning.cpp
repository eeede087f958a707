/*
 * Keeps the time of the last lock notice and shows or hides a warning object to match.
 * NotifyTargetted stamps the time locally or sends OnTargetted to the ship's owner, and the
 * repeating Check turns that stamp into the display state.
 */
#include "flight/weapons/MissileLockWarning.h"

#include "core/MultiplayerCalls.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetView.h"

using namespace plat;

void MissileLockWarning::Register(TypeRegistry& types) {
    plat::Register<MissileLockWarning>(types, [](TypeBuilder<MissileLockWarning>& t) {
        t.Field("warningDisplay", &MissileLockWarning::warningDisplay);
        t.Field("warnFor", &MissileLockWarning::warnFor);
        // SendTo and InvokeRepeating reach these two methods by name, so the strings must match
        // the ones used there.
        t.Bind("OnTargetted", &MissileLockWarning::OnTargetted);
        t.Bind("Check", &MissileLockWarning::Check);
    });
}

void MissileLockWarning::Start() {
    showing = warningDisplay && warningDisplay->activeSelf();
    NetView* view = GetComponent<NetView>();
    if (!view || view->isMine()) InvokeRepeating("Check", warnFor + 1, 0.25f);
}

void MissileLockWarning::NotifyTargetted() {
    NetView* view = GetComponent<NetView>();
    if (!view) return;
    if (!view->isMine()) {
        MultiplayerCalls::SendTo(view, "OnTargetted", view->ownerActor(), {});
        return;
    }
    lastTargettedTime = Time::time;
}

void MissileLockWarning::OnTargetted() {
    lastTargettedTime = Time::time;
}

void MissileLockWarning::Check() {
    // With warnFor 2, a notice at 10 s counts until 12 s. The initial -1e9 keeps the warning
    // hidden before the first notice.
    const bool show = Time::time < lastTargettedTime + double(warnFor);
    if (show == showing) return;
    showing = show;
    if (warningDisplay) warningDisplay->SetActive(show);
}
