/*
 * Gathers the registration of the multiplayer components in one function, which hands the same
 * registry to each class in turn.
 */
#include "multiplayer/MultiplayerTypes.h"

#include "multiplayer/BotManager.h"
#include "multiplayer/ConnectionManager.h"
#include "multiplayer/CreateMatchGui.h"
#include "multiplayer/IntraMp.h"
#include "multiplayer/JoinMatchGui.h"
#include "multiplayer/MapVoting.h"
#include "multiplayer/MapVotingGui.h"
#include "multiplayer/MultiplayerGui.h"
#include "multiplayer/MultiplayerEventLog.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/MultiplayerEventGui.h"
#include "multiplayer/MultiplayerLoadout.h"
#include "multiplayer/MultiplayerScoring.h"
#include "multiplayer/ScoreGui.h"
#include "multiplayer/RequestMicrophonePermission.h"
#include "multiplayer/VoiceActivityIndicator.h"
#include "multiplayer/VoiceControl.h"
#include "multiplayer/VoicePlayback.h"
#include "platform/engine/data/TypeRegistry.h"

// Each class describes itself in its own static Register, as MultiplayerScoring does with its
// field and its callable methods, so a new bound method is added there and not here. A new
// component class needs both its include above and a line in this list; without that line this
// function leaves its fields and bound names out of the registry. Nothing is kept between calls.
void RegisterMultiplayerTypes(plat::TypeRegistry& types) {
    BotManager::Register(types);
    ConnectionManager::Register(types);
    MultiplayerGui::Register(types);
    JoinMatchGui::Register(types);
    CreateMatchGui::Register(types);
    MultiplayerSceneManager::Register(types);
    MapVoting::Register(types);
    MapVotingGui::Register(types);
    IntraMp::Register(types);
    MultiplayerEventLog::Register(types);
    MultiplayerScoring::Register(types);
    ScoreGui::Register(types);
    MultiplayerEventGui::Register(types);
    MultiplayerLoadout::Register(types);
    VoiceControl::Register(types);
    VoicePlayback::Register(types);
    VoiceActivityIndicator::Register(types);
    RequestMicrophonePermission::Register(types);
}
