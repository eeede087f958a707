/*
 * Turns voice packets from the network into sound, keeping a decoder and an audio source for each
 * talker. Awake subscribes to the network callbacks, which lead to Receive for packets and to
 * Remove when a player leaves or the room is left. Receive finds or makes the talker, puts the
 * packet in sequence, and pushes decoded samples into the feed its source plays from. Update keeps
 * the volumes in step with the setting.
 */
#include "multiplayer/VoicePlayback.h"

#include <algorithm>

#include "core/Config.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SampleFeed.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetClient.h"
#include "platform/voice/VoiceDecoder.h"

using namespace plat;

namespace {
// A gap of more lost packets than this is a pause, not a loss worth concealing.
constexpr uint32_t kMaxConcealed = 3;
}  // namespace

void VoicePlayback::Register(TypeRegistry& types) { plat::Register<VoicePlayback>(types, [](TypeBuilder<VoicePlayback>&) {}); }

VoicePlayback::VoicePlayback() = default;
VoicePlayback::~VoicePlayback() = default;

void VoicePlayback::Awake() {
    // One scratch frame serves all talkers: Receive pushes its samples to a feed before decoding
    // the next frame into it.
    frame_.resize(VoiceFormat::kFrameSamples);
    NetCallbacks& cb = NetClient::callbacks();
    cb.voiceReceived.Add(Ref<Object>(this), [this](const VoiceMsg& m) {
        Receive(m.sender, m.sequence, m.packet.data(), m.packet.size());
    });
    cb.playerLeft.Add(Ref<Object>(this), [this](const NetPlayer& p, bool) { Remove(p.actorNumber); });
    cb.leftRoom.Add(Ref<Object>(this), [this] {
        while (!talkers_.empty()) Remove(talkers_.back()->actor);
    });
}

VoicePlayback::Talker* VoicePlayback::Find(int actor) {
    for (auto& t : talkers_) {
        if (t->actor == actor) return t.get();
    }
    return nullptr;
}

AudioSource* VoicePlayback::SourceOf(int sender) const {
    for (const auto& t : talkers_) {
        if (t->actor == sender) return t->source.get();
    }
    return nullptr;
}

void VoicePlayback::Remove(int actor) {
    auto it = std::find_if(talkers_.begin(), talkers_.end(), [&](const auto& t) { return t->actor == actor; });
    if (it == talkers_.end()) return;
    // The source may already be gone; then only the talker's entry is left to erase.
    if (AudioSource* s = (*it)->source.get()) plat::Destroy(s->gameObject());
    talkers_.erase(it);
}

void VoicePlayback::Receive(int sender, uint32_t sequence, const uint8_t* packet, size_t size) {
    Talker* t = Find(sender);
    if (!t) {
        // The talker's first packet: its decoder and source, made once.
        auto made = std::make_unique<Talker>();
        made->actor = sender;
        // Expecting this very packet makes its gap zero, so nothing is concealed before a talker's
        // first sound.
        made->next = sequence;
        made->decoder = std::make_unique<VoiceDecoder>();
        auto* go = GameObject::Create("Voice of " + std::to_string(sender));
        go->transform()->SetParent(transform(), false);
        auto* source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->volume = *Config::voiceVolume;
        source->feed = std::make_shared<SampleFeed>(VoiceFormat::kRate, size_t(kMaxQueuedSeconds * VoiceFormat::kRate),
                                                    size_t(kPrebufferSeconds * VoiceFormat::kRate));
        made->source = source;
        t = made.get();
        talkers_.push_back(std::move(made));
    }
    AudioSource* source = t->source.get();
    if (!source) return;
    // The unsigned difference read as signed survives wraparound: next 0xFFFFFFFF and sequence 1
    // give 2, while next 10 and sequence 8 give -2.
    const auto ahead = int32_t(sequence - t->next);
    if (ahead < 0) return;  // late: its place has been played or concealed
    // With next at 10, packet 12 has two frames concealed before it; packet 14 is 4 ahead, over
    // the limit, and is decoded with no filling.
    if (ahead > 0 && uint32_t(ahead) <= kMaxConcealed) {
        for (int i = 0; i < ahead; ++i) {
            const int n = t->decoder->Decode(nullptr, 0, frame_.data());
            source->feed->Push(frame_.data(), size_t(n));
        }
    }
    t->next = sequence + 1;
    const int n = t->decoder->Decode(packet, size, frame_.data());
    source->feed->Push(frame_.data(), size_t(n));
}

void VoicePlayback::Update() {
    for (auto& t : talkers_) {
        // Read again each frame, so a changed setting also reaches talkers who are already
        // playing.
        if (AudioSource* s = t->source.get()) s->volume = *Config::voiceVolume;
    }
}
