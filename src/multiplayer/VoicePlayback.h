#pragma once
// The other players' voices on this peer: one decoder and one audio source fed as packets come,
// per talker, made on the talker's first packet and kept until the talker leaves. A packet lost
// on the way is concealed from what came before; a late one is dropped.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Essentials.h"

namespace plat {
class AudioSource;
class VoiceDecoder;
struct VoiceMsg;
}  // namespace plat

class VoicePlayback : public plat::Behaviour {
public:
    KORVANE_COMPONENT(VoicePlayback)
    VoicePlayback();
    ~VoicePlayback() override;

    // Queued: 60 ms before a talker starts (for packets that arrive unevenly), at most 300 ms.
    static constexpr float kPrebufferSeconds = 0.06f;
    static constexpr float kMaxQueuedSeconds = 0.3f;

    // One packet from `sender`; also this peer's own when it echoes itself.
    void Receive(int sender, uint32_t sequence, const uint8_t* packet, size_t size);
    // The source that plays a talker, nullptr before its first packet.
    plat::AudioSource* SourceOf(int sender) const;
    int talkers() const { return int(talkers_.size()); }

    void Awake() override;
    void Update() override;

private:
    struct Talker {
        int actor = 0;
        uint32_t next = 0;  // the sequence expected next
        std::unique_ptr<plat::VoiceDecoder> decoder;
        plat::Ref<plat::AudioSource> source;
    };
    Talker* Find(int actor);
    void Remove(int actor);

    std::vector<std::unique_ptr<Talker>> talkers_;
    std::vector<float> frame_;
};
