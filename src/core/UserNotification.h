#pragma once
// The notification board. Any code posts timed or modal notices through the static calls; the
// one board of the current scene turns them into its panel's text and shows the panel while
// there is something to say.
#include "platform/engine/PerWorld.h"
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Text.h"

class UserNotification : public plat::Behaviour {
public:
    KORVANE_COMPONENT(UserNotification)

    struct TimedNotification {
        double time;
        plat::Ref<plat::Component> owner;
        std::string text;
    };
    struct ModalNotification {
        plat::Ref<plat::Component> owner;
        std::string text;
    };

    // Process-wide: they outlive boards and scene changes.
    static inline plat::PerWorld<std::vector<TimedNotification>> timedNotifications{};
    static inline plat::PerWorld<bool> timedNotificationsChanged{false};
    static inline plat::PerWorld<std::map<int, ModalNotification>> modalNotifications{};
    static inline plat::PerWorld<bool> modalNotificationsChanged{false};
    static inline plat::PerWorld<int> nextModalNotificationID{1};

    static void AddTimedNotification(plat::Component* aOwner, std::string_view aNotification);
    static void RemoveTimedNotifications(plat::Component* aOwner);
    static int AddModalNotification(plat::Component* aOwner, std::string_view aNotification);
    static void RemoveModalNotification(plat::Component* aOwner, int aID);

    plat::Ref<plat::GameObject> canvas;
    plat::Ref<plat::Text> text;
    float showDelay = 1;
    int throttleCount = 0;
    static constexpr int throttlePeriod = 100;
    static constexpr int maxLines = 7;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Sweep(double now);
    void Rebuild(double now);

    std::vector<const std::string*> shown_;
    std::string panelText_;
};
