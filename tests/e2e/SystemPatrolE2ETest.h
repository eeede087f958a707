#pragma once
// The SystemPatrol walkthrough's fixture; its winning flight is a step of the campaign run too.
#include <cstdio>
#include <string>
#include <vector>
#include "core/Config.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/HyperGateController.h"
#include "missions/MissionWin.h"
#include "missions/campaign/SystemPatrol.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/engine/World.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/engine/Random.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"
#include "support/UiDriver.h"

class SystemPatrolE2ETest : public virtual test::CampaignWalkthrough {
protected:
    // The walkthrough's winning flight, from the campaign list to the win dialog's total.
    void PlaySystemPatrol();
};
