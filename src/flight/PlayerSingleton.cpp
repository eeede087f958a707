/*
 * Awake publishes the local ship, its transform and its blinker in per-world slots, and OnDestroy
 * empties them. OnTutorial is separate and switches on the cockpit aids that suit the headset and
 * controllers in use.
 */
#include "flight/PlayerSingleton.h"

#include "core/Config.h"
#include "core/GameMode.h"
#include "flight/RandomBlinker.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetView.h"
#include "platform/xr/Headset.h"

using namespace plat;

void PlayerSingleton::Register(plat::TypeRegistry& types) {
    plat::Register<PlayerSingleton>(types, [](TypeBuilder<PlayerSingleton>& t) {
        t.Field("toolTipDisplay", &PlayerSingleton::toolTipDisplay);
        t.Field("controlHelp", &PlayerSingleton::controlHelp);
        t.Field("enableInTutorial", &PlayerSingleton::enableInTutorial);
        t.Bind("OnTutorial", &PlayerSingleton::OnTutorial);
    });
}

void PlayerSingleton::Awake() {
    if (GameMode::inMultiplayer) {
        // A ship without a NetView counts as local even in a match.
        if (auto* view = GetComponent<NetView>(); view && !view->isMine()) return;
    }
    // The warning does not stop the takeover: the newest local ship replaces the old one.
    if (player.get()) Log::Warning("Player singleton was not null");
    player = Ref<GameObject>(gameObject());
    playerTransform = Ref<Transform>(transform());
    radarBlinker = Ref<RandomBlinker>(GetComponentInChildren<RandomBlinker>(true));
}

void PlayerSingleton::OnDestroy() {
    // Only the published ship clears the slots, so losing another pilot's copy or a replaced ship
    // leaves them intact.
    if (player.get().get() != gameObject()) return;
    player = Ref<GameObject>();
    playerTransform = Ref<Transform>();
    radarBlinker = Ref<RandomBlinker>();
}

void PlayerSingleton::OnTutorial() {
    if (GameObject* t = toolTipDisplay.get()) t->SetActive(true);
    // The tool-tip display is shown with or without a headset; the aids below need one.
    if (!Headset::Get().isVrEnabled()) return;
    if (GameObject* h = controlHelp.get(); h && Config::motionControllers != Config::ControllerType::Virtual)
        h->SetActive(true);
    // The help panel appears for every controller type but Virtual, while these objects appear for
    // Motion alone.
    if (Config::motionControllers == Config::ControllerType::Motion)
        for (auto& r : enableInTutorial)
            if (GameObject* go = r.get()) go->SetActive(true);
}
