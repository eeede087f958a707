/*
 * Keeps two shared lists of notices and turns them into the text of one panel. The static calls
 * change a list and raise its flag; they need no board to exist. When a flag is up, Update has
 * Rebuild write the panel and lower both flags. On quiet frames it now and then runs Sweep, which
 * drops expired timed notices and ownerless modal ones and raises the flag again, so the panel
 * follows on the next Update.
 */
#include "core/UserNotification.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"

namespace {

// How an owner reads in a log line.
std::string OwnerName(const plat::Ref<plat::Component>& owner) {
    const plat::Component* c = owner.get();
    if (!c || !c->gameObject()) return "null";
    return c->gameObject()->name() + " (" + c->TypeName() + ")";
}

}  // namespace

void UserNotification::AddTimedNotification(plat::Component* aOwner, std::string_view aNotification) {
    if (aNotification.empty()) return;
    timedNotifications->push_back(TimedNotification{plat::Time::time, aOwner, std::string(aNotification)});
    timedNotificationsChanged = true;
}

void UserNotification::RemoveTimedNotifications(plat::Component* aOwner) {
    const plat::Ref<plat::Component> owner = aOwner;
    if (std::erase_if(*timedNotifications, [&](const TimedNotification& n) { return n.owner == owner; }) > 0)
        timedNotificationsChanged = true;
}

int UserNotification::AddModalNotification(plat::Component* aOwner, std::string_view aNotification) {
    // Clearing the list in OnDestroy does not reset the counter, so a stale ID finds nothing
    // instead of a later notice.
    const int id = nextModalNotificationID++;
    modalNotifications->emplace(id, ModalNotification{aOwner, std::string(aNotification)});
    modalNotificationsChanged = true;
    return id;
}

void UserNotification::RemoveModalNotification(plat::Component* aOwner, int aID) {
    auto it = modalNotifications->find(aID);
    if (it == modalNotifications->end()) {
        plat::Log::ErrorFormat("Cannot remove modal notification {0} as could not find ID", aID);
        return;
    }
    const plat::Ref<plat::Component> remover = aOwner;
    // A wrong owner is only logged; the notice is removed all the same.
    if (!(it->second.owner == remover)) {
        plat::Log::ErrorFormat("When removining modal notification {0}, removed by {1} but owner was {2}",
                               aID, OwnerName(remover), OwnerName(it->second.owner));
    }
    modalNotifications->erase(it);
    modalNotificationsChanged = true;
}

void UserNotification::Awake() {
    plat::Transform* t = transform();
    // The panel must be the first child. Without children canvas is null and Rebuild only sets the
    // text.
    canvas = t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
    if (canvas) canvas->SetActive(false);
    for (const auto& n : *timedNotifications)
        plat::Log::InfoFormat("Pre-existing timed notification from {0} at time {1}: {2}", OwnerName(n.owner),
                              n.time, n.text);
    // Timed notices posted before this board woke are logged and dropped; modal ones stay and will
    // be shown.
    timedNotifications->clear();
    shown_.reserve(maxLines);
}

void UserNotification::OnEnable() {
    // Forces a Rebuild on the next Update, which decides whether the canvas that Awake switched
    // off is shown.
    timedNotificationsChanged = true;
}

void UserNotification::OnDestroy() {
    for (const auto& [id, n] : *modalNotifications)
        plat::Log::InfoFormat(
            "Destroying notification component so clearing modal notification from {0}: {1}",
            OwnerName(n.owner), n.text);
    modalNotifications->clear();
}

void UserNotification::Update() {
    const double now = plat::Time::time;
    if (!timedNotificationsChanged && !modalNotificationsChanged) {
        // The count is compared before it grows, so the values 0 to 100 return here, which is 101
        // quiet frames, and the next one sweeps.
        if (throttleCount++ <= throttlePeriod) return;
        throttleCount = 0;
        Sweep(now);
        return;
    }
    Rebuild(now);
}

// With a showDelay of 1, a notice posted at 10 expires at 11 but stays on the panel until the next
// sweep or rebuild.
void UserNotification::Sweep(double now) {
    if (std::erase_if(*timedNotifications,
                      [&](const TimedNotification& n) { return now >= n.time + showDelay; }) > 0)
        timedNotificationsChanged = true;
    bool removed = false;
    for (auto it = modalNotifications->begin(); it != modalNotifications->end();) {
        if (it->second.owner) {
            ++it;
            continue;
        }
        plat::Log::WarningFormat(
            "Removing modal notification {0} because owner no longer exists. Notification was:  {1}",
            it->first, it->second.text);
        it = modalNotifications->erase(it);
        removed = true;
    }
    if (removed) modalNotificationsChanged = true;
}

void UserNotification::Rebuild(double now) {
    // Distinct texts, modal ones first, oldest first; only as many as the panel shows.
    shown_.clear();
    // shown_ points at strings inside the two lists, so its entries hold only while neither list
    // changes, here until the panel text is built.
    auto add = [this](const std::string& line) {
        if (shown_.size() >= size_t(maxLines)) return;
        for (const std::string* s : shown_)
            if (*s == line) return;
        shown_.push_back(&line);
    };
    for (const auto& [id, n] : *modalNotifications)
        if (n.owner) add(n.text);
    for (const auto& n : *timedNotifications)
        if (now < n.time + showDelay) add(n.text);

    panelText_.clear();
    for (const std::string* s : shown_) {
        panelText_ += *s;
        panelText_ += '\n';
    }
    if (text) text->set_text(panelText_);
    if (canvas) canvas->SetActive(!panelText_.empty());
    timedNotificationsChanged = false;
    modalNotificationsChanged = false;
}

void UserNotification::Register(plat::TypeRegistry& types) {
    plat::Register<UserNotification>(types, [](plat::TypeBuilder<UserNotification>& t) {
        t.Field("text", &UserNotification::text);
        t.Field("showDelay", &UserNotification::showDelay);
    });
}
