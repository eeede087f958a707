/*
 * Carries sound from the microphone to the room, one step after another in each frame. Start opens
 * the microphone and makes the encoder; Update reads samples, follows the player's team, decides
 * whether and to whom to transmit, sends the finished packets and posts or removes a notice. The
 * steps share the transmitting flag and group, so their order matters: the decision needs this
 * frame's voice level and team, and sending needs the decision. Without a microphone the object
 * lives on and sends nothing.
 */
#include "multiplayer/VoiceControl.h"

#include <cmath>
#include <exception>

#include "core/Config.h"
#include "core/UserNotification.h"
#include "core/controls/ShipControl.h"
#include "multiplayer/MultiplayerScoring.h"
#include "multiplayer/NetProtocol.h"
#include "multiplayer/RequestMicrophonePermission.h"
#include "multiplayer/VoicePlayback.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetClient.h"
#include "platform/services/Microphone.h"
#include "platform/services/PlatformServices.h"
#include "platform/voice/VoiceEncoder.h"

using namespace plat;

namespace {

// What one microphone read takes at most: 200 ms at 48 kHz.
constexpr size_t kMicBufferSamples = 9600;

// For log lines. Group 0 reads as "None" here, though as a target it means everyone.
const char* TeamName(int group) {
    switch (group) {
        case int(Multiplayer::Team::Blue):
            return "Blue";
        case int(Multiplayer::Team::Red):
            return "Red";
        default:
            return "None";
    }
}

const char* StateName(NetClient::State s) {
    switch (s) {
        case NetClient::State::Disconnected:
            return "Disconnected";
        case NetClient::State::Connecting:
            return "Connecting";
        case NetClient::State::ConnectedToMaster:
            return "ConnectedToMaster";
        case NetClient::State::Joining:
            return "Joining";
        case NetClient::State::InRoom:
            return "InRoom";
    }
    return "Unknown";
}

}  // namespace

void VoiceControl::Register(TypeRegistry& types) {
    plat::Register<VoiceControl>(types, [](TypeBuilder<VoiceControl>& t) {
        t.Field("debugEcho", &VoiceControl::debugEcho);
        t.Field("detectionLevel", &VoiceControl::detectionLevel);
        t.Field("detectionHold", &VoiceControl::detectionHold);
    });
}

// Defined here and not in the header, because the owning pointers need the full Microphone and
// VoiceEncoder types, which the header only declares.
VoiceControl::VoiceControl() = default;
VoiceControl::~VoiceControl() = default;

// Returns null when voice chat is off, so callers must check. The playback and permission
// components go on the same object, where GetComponent finds them for the echo and for Permitted.
VoiceControl* VoiceControl::Create() {
    if (!*Config::voiceChat) return nullptr;
    auto* go = GameObject::Create("Voice");
    go->AddComponent<VoicePlayback>();
    go->AddComponent<RequestMicrophonePermission>();
    return go->AddComponent<VoiceControl>();
}

void VoiceControl::Awake() {
    // Published before Start runs, so others can find the object before its microphone is open.
    instance = this;
    micBuffer_.resize(kMicBufferSamples);
    packet_.reserve(VoiceFormat::kMaxPacketBytes);
}

void VoiceControl::Start() {
    // Checked here too, for an object that did not come from Create.
    if (!*Config::voiceChat) {
        plat::Destroy(gameObject());
        return;
    }
    // The setting is read once, here. Without push to talk both other flags go on, and
    // voiceDetection decides; transmitSwitch counts only when detection is turned off.
    pushToTalk = *Config::voicePushToTalk;
    voiceDetection = !pushToTalk;
    transmitSwitch = !pushToTalk;
    // A throw leaves mic_ null, so it ends in the same listen-only branch as a null result.
    try {
        mic_ = PlatformServices::Get().CreateMicrophone();
    } catch (const std::exception& e) {
        Log::Info(std::string("Voice chat: no microphone (") + e.what() + ")");
    }
    if (mic_) {
        mic_->Start();
        // Made only together with the microphone and at its sample rate. ReadMicrophone relies on
        // this: it tests mic_ alone before it uses the encoder.
        encoder_ = std::make_unique<VoiceEncoder>(mic_->sampleRate());
    } else {
        Log::Info("Voice chat: no microphone, so this player can listen but not talk");
        UserNotification::AddTimedNotification(this, "No microphone: you can hear the others but not talk");
    }
}

void VoiceControl::OnDestroy() {
    // Cleared only while it still points here, so a newer voice object is not unregistered by the
    // end of an old one.
    if (instance.get() == this) instance = nullptr;
    if (modalNotificationID) UserNotification::RemoveModalNotification(this, modalNotificationID);
    modalNotificationID = 0;
    if (mic_) mic_->Stop();
}

// What the player wants, before permission or room is considered; Update uses it to explain why
// nothing goes out. The team key counts only for a player who has a team.
bool VoiceControl::TryingToTransmit() const {
    if (!mic_) return false;
    if (pushToTalk)
        return Config::GetKey(ShipControl::PushToTalkAll) ||
               (Config::GetKey(ShipControl::PushToTalkTeam) && currentTeam != Multiplayer::Team::None);
    return voiceDetection ? voiceDetected_ : transmitSwitch;
}

void VoiceControl::SetTeam(Multiplayer::Team aNewTeam) {
    // Update calls this each frame in a room; the early return keeps the log to real changes.
    if (aNewTeam == currentTeam) return;
    // Only what this peer shows and logs: the server reads the team from the player's own
    // property for every packet, so the new team hears this player, and this player it, at once.
    Log::Info(Format("Adding player to voice channel {0}", TeamName(int(aNewTeam))));
    currentTeam = aNewTeam;
}

void VoiceControl::Update() {
    ReadMicrophone();
    if (NetClient::inRoom()) {
        if (MultiplayerScoring* scoring = MultiplayerScoring::instance) {
            SetTeam(scoring->myTeam);
        } else if (const NetPlayer* me = NetClient::localPlayer()) {
            // Before the scoring exists, the team the player's property names (as the server reads it).
            auto it = me->customProperties.find(NetProtocol::kTeam);
            const int* team = it == me->customProperties.end() ? nullptr : std::get_if<int>(&it->second);
            // A missing property, one of another type or a number other than 1 and 2 counts as no
            // team.
            SetTeam(team && (*team == 1 || *team == 2) ? Multiplayer::Team(*team) : Multiplayer::Team::None);
        }
    }
    UpdateTransmission();
    SendPackets();
    // Being out of a room comes first: with permission missing as well, only the connection notice
    // shows.
    const bool trying = TryingToTransmit();
    if (trying && (!NetClient::inRoom() || NetClient::offlineMode())) {
        ShowNotice(Notice::NotConnected);
    } else if (trying && !Permitted()) {
        ShowNotice(Notice::NotAuthorized);
    } else {
        ShowNotice(Notice::None);
    }
}

bool VoiceControl::Permitted() const {
    const auto* p = GetComponent<RequestMicrophonePermission>();
    // An object without the permission component counts as permitted.
    return !p || p->HasPermission();
}

void VoiceControl::ReadMicrophone() {
    if (!mic_) return;
    const size_t n = mic_->ReadData(micBuffer_.data(), micBuffer_.size());
    if (n == 0) return;  // nothing captured this frame: nothing to hand on
    // The root mean square of the samples, scaled to the range -1 to 1. A steady 16384 gives 0.5;
    // the default level of 0.02 lies at about 655.
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const double v = micBuffer_[i] * (1.0 / 32768);
        sum += v * v;
    }
    if (std::sqrt(sum / double(n)) >= detectionLevel) {
        sinceVoice_ = 0;
    } else {
        // Counts recorded time, not frame time: 480 samples at 48 kHz add 0.01 s, so at the
        // default hold the microphone closes after about 50 such quiet reads. The huge starting
        // value keeps it closed until a first voice.
        sinceVoice_ += float(double(n) / mic_->sampleRate());
    }
    voiceDetected_ = sinceVoice_ < detectionHold;
    // The encoder copies the samples now: the buffer is this component's to reuse next frame.
    encoder_->Write(micBuffer_.data(), n);
}

void VoiceControl::UpdateTransmission() {
    if (pushToTalk) {
        const bool can = mic_ && Permitted();
        // With both keys held, the key for everyone wins.
        if (can && Config::GetKey(ShipControl::PushToTalkAll)) {
            if (!transmitting_) Log::Info("Transmitting on global");
            Transmit(true, 0);
        } else if (can && Config::GetKey(ShipControl::PushToTalkTeam) && currentTeam != Multiplayer::Team::None) {
            if (!transmitting_) Log::Info(Format("Transmitting on {0}", TeamName(int(currentTeam))));
            Transmit(true, int(currentTeam));
        } else if (transmitting_) {
            Log::Info(Format("Ending transmission on {0}", TeamName(transmitGroup_)));
            // The group is kept, so transmitGroup still names the last target.
            Transmit(false, transmitGroup_);
        }
        return;
    }
    // The scores tab's choice, once made, outranks the own team, even when it is None. A player
    // with no team and no choice has group 0, everyone.
    const int group = audioGroupChosen ? int(requestedAudioGroup) : int(currentTeam);
    if (group != transmitGroup_)
        Log::Info(Format("Changing audio group to transmit on from {0} to {1}", TeamName(transmitGroup_), TeamName(group)));
    Transmit(TryingToTransmit() && Permitted(), group);
}

void VoiceControl::Transmit(bool on, int group) {
    transmitting_ = on;
    transmitGroup_ = group;
}

void VoiceControl::SendPackets() {
    if (!encoder_) return;
    if (!transmitting_) {
        // What was said before the button went down is not sent when it does.
        encoder_->Clear();
        return;
    }
    VoicePlayback* echo = debugEcho ? GetComponent<VoicePlayback>() : nullptr;
    // Sends each packet that is ready, as one frame may hold several; packet_ is reused for each.
    while (encoder_->ReadPacket(packet_)) {
        // Runs on across transmissions and is never reset, so it also serves as the count of
        // packets sent.
        const uint32_t seq = sequence_++;
        // Says only whether the packet is for a team, not which one.
        NetClient::SendVoice(transmitGroup_ != 0, seq, packet_.data(), packet_.size());
        if (echo) echo->Receive(NetClient::localActorNumber(), seq, packet_.data(), packet_.size());
    }
}

void VoiceControl::ShowNotice(Notice notice) {
    // Posted when its condition starts and removed when it ends (or replaced when another takes
    // its place, or the connection's state it names changes), not put up again every frame.
    const NetClient::State state = NetClient::state();
    // The state matters only to the connection notice: going from Connecting to Joining while the
    // player tries to talk posts it anew with the new name, while the permission notice stays as
    // it is.
    if (notice == notice_ && (notice != Notice::NotConnected || state == noticeState_)) return;
    // The old notice goes before a new one is posted, so this object has one modal at most; an id
    // of 0 means none.
    if (modalNotificationID) UserNotification::RemoveModalNotification(this, modalNotificationID);
    modalNotificationID = 0;
    notice_ = notice;
    noticeState_ = state;
    if (notice == Notice::NotConnected) {
        modalNotificationID = UserNotification::AddModalNotification(
            this, Format("Not connected to voice comms (state is {0})", StateName(state)));
    } else if (notice == Notice::NotAuthorized) {
        modalNotificationID = UserNotification::AddModalNotification(this, "Application is not authorized to use microphone");
    }
}
