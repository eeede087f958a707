#pragma once
// One stage of a mission: where it is played, how the player arrives, its objectives and one
// multicast handler slot per game event. Handlers of a slot run in the order they were added.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flight/Team.h"
#include "missions/Objective.h"
#include "flight/PlayerStartLocation.h"
#include "missions/navcomp/SolarSystemLocation.h"
#include "missions/StageContract.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"

class AI_FollowPath;
class AI_TurnTo;
class BriefingImage;
class BriefingSlide;
class BriefingSlideBase;
class Chatter;
class Enemy;
class HyperDrive;
class LocationTrigger;
class Mission;
class MissionSceneManager;
class NavPoint;
class ShipFacingMe;
class Weapon;
class radarTracked;

class MissionStage {
public:
    using PlayerStartLocation = ::PlayerStartLocation;

    PlayerStartLocation start = PlayerStartLocation::Space;        // chooses spawn points and drives
    PlayerStartLocation environment = PlayerStartLocation::Space;  // where the player is meanwhile
    int id = 0;                                                    // set by Mission::AddNextStage
    std::string sceneName;  // empty: the stage runs in place, in the current scene
    std::string customSkyBoxName;
    SolarSystemLocation::Reference location;
    std::vector<std::unique_ptr<BriefingSlideBase>> briefingSlides;  // in the order added
    std::map<int, std::unique_ptr<Objective>> objectives;            // keyed 0, 1, 2 ... in the order added

    plat::Event<> onAwake;
    plat::Event<MissionStage*> onStart;
    plat::Event<Enemy*, Team> onEnemyKilled;
    plat::Event<Enemy*> onFriendDamaged;
    plat::Event<MissionStage*> onPlayerKilled;
    plat::Event<MissionStage*> onNavCompClosed;
    plat::Event<MissionStage*> onWarp;
    plat::Event<MissionStage*> onDock;
    plat::Event<NavPoint*> onNavPointReached;
    plat::Event<Enemy*, LocationTrigger*> onLocationTrigger;
    plat::Event<MissionStage*, int> onPlayerSees;
    plat::Event<MissionStage*, int> onTimedEvent;
    plat::Event<ShipFacingMe*> onShipFacing;
    plat::Event<radarTracked*> onTargetSelected;  // null when the target was cleared
    plat::Event<> onNavCompOpened;
    plat::Event<Chatter*> onChatterFinished;
    plat::Event<HyperDrive*> onHyper;
    plat::Event<AI_FollowPath*> onAiPathComplete;
    plat::Event<AI_FollowPath*> onAiPathTravelled;
    plat::Event<AI_TurnTo*> onAiTurnComplete;
    plat::Event<Weapon*> onOutOfAmmo;

    Mission* mission = nullptr;                   // set by Mission::AddNextStage
    plat::Ref<MissionSceneManager> sceneManager;  // set when the stage's scene wakes
    bool isFinalStage = false;                    // leaving it completes the mission
    StageContract needs;  // what the stage's script looks up in its scene and content

    // Stores the objective under the next key; does not set its stage. Returns it.
    Objective* AddObjective(std::unique_ptr<Objective> o);
    // Pending and InProgress objectives become Failed, in key order.
    void FailIncompleteObjectives();

    // The map slide shown before the first briefing line, without the click.
    BriefingSlide* CreateStartingSlide();
    // A map slide, or a picture slide, brought up by briefing line `aNumber`.
    BriefingSlide* CreateSlide(int aNumber);
    BriefingImage* CreateImageSlide(int aNumber);

    MissionStage();
    ~MissionStage();
};
