#pragma once
// This peer's voice in a match: it reads the microphone, decides what goes out (push to talk to
// everyone or to the own team, or an open microphone that sends while it hears a voice, to the
// group the scores tab chose), encodes it and sends it through the room. Which players hear a
// team packet is decided by the room server from their teams, not here. It tells the player,
// once, when there is no microphone, and while trying to talk without a room to talk in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/Multiplayer.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"
#include "platform/net/NetClient.h"

namespace plat {
class Microphone;
class VoiceEncoder;
}  // namespace plat

class VoiceControl : public plat::Behaviour {
public:
    KORVANE_COMPONENT(VoiceControl)
    VoiceControl();
    ~VoiceControl() override;

    // The match scene's voice object, made when the match starts and voice chat is on.
    static VoiceControl* Create();
    static inline plat::PerWorld<VoiceControl*> instance{nullptr};

    bool debugEcho = false;  // this peer hears itself (played back here, not sent to itself)
    // Open microphone: the level (RMS of full scale) that counts as a voice, and how long the
    // microphone stays open after the voice fell below it, so words are not cut at their ends.
    float detectionLevel = 0.02f;
    float detectionHold = 0.5f;
    // The group an open microphone sends to, written by the scores tab: None is everyone, a
    // team is that team. Until then the own team once it has one: an open microphone does not
    // go to the other side unasked.
    Multiplayer::Team requestedAudioGroup = Multiplayer::Team::None;
    bool audioGroupChosen = false;

    Multiplayer::Team currentTeam = Multiplayer::Team::None;
    bool pushToTalk = true;
    bool voiceDetection = false;
    bool transmitSwitch = false;
    bool transmitting() const { return transmitting_; }
    // The group of the current or last transmission: 0 everyone, else the team.
    int transmitGroup() const { return transmitGroup_; }
    bool voiceDetected() const { return voiceDetected_; }
    bool hasMicrophone() const { return mic_ != nullptr; }
    int modalNotificationID = 0;
    uint32_t packetsSent() const { return sequence_; }

    void SetTeam(Multiplayer::Team aNewTeam);
    bool TryingToTransmit() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReadMicrophone();
    void UpdateTransmission();
    void Transmit(bool on, int group);
    void SendPackets();
    enum class Notice { None, NotConnected, NotAuthorized };
    void ShowNotice(Notice notice);
    bool Permitted() const;

    std::unique_ptr<plat::Microphone> mic_;
    std::unique_ptr<plat::VoiceEncoder> encoder_;
    std::vector<int16_t> micBuffer_;
    std::vector<uint8_t> packet_;
    bool transmitting_ = false;
    int transmitGroup_ = 0;
    bool voiceDetected_ = false;
    float sinceVoice_ = 1e9f;
    uint32_t sequence_ = 0;
    Notice notice_ = Notice::None;  // the modal notice posted now
    plat::NetClient::State noticeState_{};  // the connection state it names
};
