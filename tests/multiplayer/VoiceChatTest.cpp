// Voice between game worlds over the in-memory room server: each world's microphone hears its
// own tone, so what a world plays back tells who reached it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NetPeerFixture.h"
#include "core/UserNotification.h"
#include "core/controls/ShipControl.h"
#include "core/controls/ShipControlData.h"
#include "multiplayer/VoiceActivityIndicator.h"
#include "multiplayer/VoiceControl.h"
#include "multiplayer/VoicePlayback.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SampleFeed.h"
#include "platform/input/InputState.h"
#include "platform/ui/Image.h"
#include "platform/voice/VoiceEncoder.h"
#include "alloc/AllocationCounter.h"

using namespace plat;

namespace test {
namespace {

// Indexed by world. The tones lie at least 110 Hz apart, so a tolerance of 5 Hz cannot confuse two
// talkers.
constexpr float kTone[] = {440, 660, 550};
// Peak level of the sine. Its rms is 0.25 / sqrt(2), about 0.177, which is what the tests compare
// with.
constexpr float kLevel = 0.25f;

// Puts three worlds in one online room, each with a microphone and a voice. The arrays actor and
// voice are indexed by world, as On() is. A test that destroys a voice must store the new one in
// voice[i] before calling Listen or Packets, which read through that pointer.
class VoiceChatTest : public NetPeerTest {
protected:
    void SetUp() override {
        AddPeer("B");
        AddPeer("C");
        for (int i = 0; i < 3; ++i) {
            On(i, [&] {
                // World 1 records at 16 kHz while the others use 48 kHz, so its tone also shows
                // that the rates are converted properly.
                PlatformServices::Get().SetMicrophoneSource({MicrophoneSource::Kind::Sine, i == 1 ? 16000 : 48000,
                                                              kTone[i], kLevel});
                Manager(i)->GoOnline();
            });
        }
        // Connecting, creating and joining all travel over the simulated network, so each step
        // needs pumped time before the next. The room has to exist before worlds 1 and 2 join it.
        Pump(0.3);
        On(0, [] { NetClient::CreateRoom("voice"); });
        Pump(0.2);
        for (int i = 1; i < 3; ++i) On(i, [] { NetClient::JoinRoom("voice"); });
        Pump(0.2);
        for (int i = 0; i < 3; ++i) {
            // Being in a room is not enough: every world starts in an offline one.
            ASSERT_TRUE(On(i, [] { return NetClient::inRoom() && !NetClient::offlineMode(); })) << i;
            // The number comes from the connection and is not assumed to follow the world index;
            // playback looks talkers up by it.
            actor[i] = On(i, [] { return NetClient::localActorNumber(); });
            voice[i] = On(i, [] { return VoiceControl::Create(); });
            ASSERT_TRUE(voice[i]);
        }
        Pump(0.1);
    }
    // Sets the property in world i only. Pump afterwards, so that the other worlds and the voices
    // learn of it.
    void SetTeam(int i, int team) {
        On(i, [&] { NetClient::SetLocalPlayerProperties({{"team", team}}); });
    }
    // The key stays down until a call with held false, through any number of Pump and Listen
    // calls. A control with no key bound fails the test.
    void Hold(int i, ShipControl c, bool held) {
        On(i, [&] {
            ShipControlData* d = Config::controlDataByEnum()[size_t(c)];
            ASSERT_TRUE(d && d->keyCode != KeyCode::None);
            InputState::SetKey(d->keyCode, held);
        });
    }
    // The tone world `listener` plays back from world `talker`, measured on its mix.
    struct Heard {
        double frequency = 0, rms = 0;
    };
    // Steps all worlds frame by frame and mixes nothing but the talker's source, 800 samples per
    // channel for 1/60 s at 48 kHz. Frequency then comes from upward zero crossings and level from
    // the rms. If no source ever appears, both stay 0.
    Heard Listen(int listener, int talker, double seconds) {
        std::vector<float> left;
        AudioMixer mixer(48000);
        const double dt = 1.0 / 60;
        for (double t = 0; t < seconds; t += dt) {
            Pump(dt);
            On(listener, [&] {
                // Looked up anew each frame, because the source may not exist until the talker's
                // first packet arrives. Frames without it add no samples, so a late start does not
                // count as silence.
                AudioSource* s = voice[listener]->GetComponent<VoicePlayback>()->SourceOf(actor[talker]);
                if (!s) return;
                std::vector<AudioSource*> only{s};
                const std::vector<float>& mix = mixer.Mix(only, nullptr, 1, dt);
                // The mix interleaves left and right, so a step of two picks the left channel.
                for (size_t k = 0; k + 1 < mix.size(); k += 2) left.push_back(mix[k]);
            });
        }
        Heard h;
        // Skips the first quarter, where playback is still starting up. Of 28800 samples, the
        // first 7200 are ignored.
        size_t from = left.size() / 4, first = 0, last = 0;
        int crossings = 0;
        double sum = 0;
        for (size_t k = from + 1; k < left.size(); ++k) {
            sum += double(left[k]) * left[k];
            // A sine rises through zero once per cycle, so each hit marks one period.
            if (left[k - 1] < 0 && left[k] >= 0) {
                if (!crossings) first = k;
                last = k;
                ++crossings;
            }
        }
        // n crossings enclose n - 1 cycles. For 440 Hz, 198 crossings span about 21491 samples,
        // and 197 * 48000 / 21491 gives 440. A single crossing has no span and would divide by
        // zero.
        if (crossings > 1) h.frequency = (crossings - 1) * 48000.0 / double(last - first);
        if (left.size() > from + 1) h.rms = std::sqrt(sum / double(left.size() - from - 1));
        return h;
    }
    // Adds one to the queue length, so that 0 means there is no source for the talker and 1 means
    // a source with an empty queue.
    size_t Packets(int listener, int talker) {
        return On(listener, [&]() -> size_t {
            AudioSource* s = voice[listener]->GetComponent<VoicePlayback>()->SourceOf(actor[talker]);
            return s ? s->feed->queued() + 1 : 0;
        });
    }
    int actor[3] = {};
    VoiceControl* voice[3] = {};
};

TEST_F(VoiceChatTest, PushToTalkToAllReachesEveryoneAsTheSameToneAndTeamTalkOnlyTheTeamAlsoAfterASwitch) {
    SetTeam(0, 1);
    SetTeam(1, 1);
    SetTeam(2, 2);
    Pump(0.1);
    EXPECT_EQ(On(0, [&] { return voice[0]->currentTeam; }), Multiplayer::Team::Blue);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(On(i, [&] { return voice[i]->transmitting(); })) << "push to talk by default";

    // World 0 talks to all: both others hear its 440 Hz at its level.
    Hold(0, ShipControl::PushToTalkAll, true);
    // The key stays down for both rounds, and Listen pumps every world, so world 0 goes on talking
    // while each listener is measured.
    for (int listener : {1, 2}) {
        SCOPED_TRACE(listener);
        const Heard h = Listen(listener, 0, 0.6);
        EXPECT_NEAR(h.frequency, kTone[0], 5);
        EXPECT_NEAR(h.rms, kLevel / std::sqrt(2.0), 0.03);
    }
    EXPECT_EQ(On(0, [&] { return voice[0]->transmitGroup(); }), 0);
    Hold(0, ShipControl::PushToTalkAll, false);
    Pump(0.2);
    EXPECT_FALSE(On(0, [&] { return voice[0]->transmitting(); }));
    // One start and one end for the whole hold: nothing is logged anew per frame or per listener.
    EXPECT_EQ(log.Count("Transmitting on global"), 1);
    EXPECT_EQ(log.Count("Ending transmission on None"), 1);

    // World 1 (a 16 kHz microphone) talks to its team: world 0 hears 660 Hz, world 2 nothing.
    Hold(1, ShipControl::PushToTalkTeam, true);
    const Heard team = Listen(0, 1, 0.6);
    EXPECT_NEAR(team.frequency, kTone[1], 5);
    EXPECT_NEAR(team.rms, kLevel / std::sqrt(2.0), 0.03);
    // Has to be checked before the team change below, after which world 2 does get a source for
    // world 1.
    EXPECT_EQ(Packets(2, 1), 0u);
    EXPECT_EQ(On(1, [&] { return voice[1]->transmitGroup(); }), 1);
    EXPECT_TRUE(log.Contains("Transmitting on Blue"));

    // World 2 goes over to Blue while world 1 talks: it hears world 1 from then on.
    SetTeam(2, 1);
    const Heard switched = Listen(2, 1, 0.6);
    EXPECT_NEAR(switched.frequency, kTone[1], 5);
    Hold(1, ShipControl::PushToTalkTeam, false);
    Pump(0.2);
    // Read last, so that it covers both kinds of talk and the change of team.
    EXPECT_EQ(server.voiceDropped(), 0);
}

TEST_F(VoiceChatTest, TheIndicatorShowsTheChannelAndWithoutAMicrophoneAPlayerOnlyListensAndIsToldOnce) {
    SetTeam(0, 2);
    Pump(0.1);
    auto* indicator = On(0, [] {
        auto* go = GameObject::Create("Voice Indicator");
        auto* canvas = GameObject::Create("Canvas");
        auto* vai = go->AddComponent<VoiceActivityIndicator>();
        // The canvas is an object of its own, so hiding it leaves the object that carries the
        // indicator active.
        vai->canvas = canvas;
        vai->icon = canvas->AddComponent<Image>();
        return vai;
    });
    Pump(0.1);
    EXPECT_FALSE(On(0, [&] { return indicator->canvas->activeSelf(); }));
    Hold(0, ShipControl::PushToTalkTeam, true);
    Pump(0.1);
    EXPECT_TRUE(On(0, [&] { return indicator->canvas->activeSelf(); }));
    EXPECT_EQ(On(0, [&] { return indicator->icon->color; }), VoiceActivityIndicator::GroupColour(2));
    // Both held: everyone wins, and the colour follows.
    Hold(0, ShipControl::PushToTalkAll, true);
    Pump(0.1);
    EXPECT_EQ(On(0, [&] { return voice[0]->transmitGroup(); }), 0);
    EXPECT_EQ(On(0, [&] { return indicator->icon->color; }), VoiceActivityIndicator::GroupColour(0));
    // The text is a common prefix of the team and the global message, so a second start on either
    // channel would be counted.
    EXPECT_EQ(log.Count("Transmitting on"), 1);  // the switch to everyone started nothing new
    Hold(0, ShipControl::PushToTalkAll, false);
    Hold(0, ShipControl::PushToTalkTeam, false);
    Pump(0.1);
    EXPECT_FALSE(On(0, [&] { return indicator->canvas->activeSelf(); }));

    // A player whose device has no microphone: the match goes on, and it is said once.
    On(2, [] {
        // Stands in for a device that cannot be opened: it returns null and gives the reason. It
        // is set before the new voice is created.
        PlatformServices::Get().SetMicrophoneDevice([](std::string& why) {
            why = "none plugged in";
            return std::unique_ptr<Microphone>();
        });
        plat::Destroy(VoiceControl::instance->gameObject());
    });
    // Lets the old voice go before another is created. Until voice[2] is replaced below it must
    // not be used.
    Pump(0.05);
    VoiceControl* deaf = On(2, [] { return VoiceControl::Create(); });
    voice[2] = deaf;
    Hold(2, ShipControl::PushToTalkAll, true);
    Pump(0.3);
    EXPECT_FALSE(On(2, [&] { return deaf->hasMicrophone() || deaf->transmitting(); }));
    EXPECT_EQ(log.Count("no microphone, so this player can listen but not talk"), 1);
    // The key was held for about 18 frames, yet there is one notification, as there is one log
    // line.
    EXPECT_EQ(On(2, [] { return int(UserNotification::timedNotifications->size()); }), 1);
    Hold(2, ShipControl::PushToTalkAll, false);
    // It still hears the others.
    Hold(0, ShipControl::PushToTalkAll, true);
    EXPECT_NEAR(Listen(2, 0, 0.5).frequency, kTone[0], 5);
}

TEST_F(VoiceChatTest, AnOpenMicrophoneSendsWhileItHearsAVoiceToItsOwnTeamUnlessTheScoresTabChoseEveryone) {
    SetTeam(0, 1);
    SetTeam(1, 1);
    SetTeam(2, 2);
    Pump(0.1);
    // Open microphones: world 0 hears its tone, world 1 only silence.
    for (int i : {0, 1}) {
        On(i, [&] {
            if (i == 1) PlatformServices::Get().SetMicrophoneSource({MicrophoneSource::Kind::Silence});
            // Push to talk is on by default, so one toggle opens the microphone. The voices are
            // then made again under the new settings, and no key is pressed in this test.
            Config::ToggleVoicePushToTalk();
            plat::Destroy(voice[i]->gameObject());
        });
    }
    Pump(0.05);
    for (int i : {0, 1}) voice[i] = On(i, [] { return VoiceControl::Create(); });
    const Heard team = Listen(1, 0, 0.6);
    EXPECT_NEAR(team.frequency, kTone[0], 5);
    EXPECT_EQ(Packets(2, 0), 0u);  // not to the other side unasked
    // With nothing chosen, an open microphone sends to the player's own team, here group 1.
    EXPECT_EQ(On(0, [&] { return voice[0]->transmitGroup(); }), 1);
    EXPECT_FALSE(On(1, [&] { return voice[1]->transmitting(); }));
    // Zero packets shows that silence never opened the channel, not even briefly before the check.
    EXPECT_EQ(On(1, [&] { return voice[1]->packetsSent(); }), 0u);

    // The scores tab switches to everyone: the other side hears it too.
    On(0, [&] {
        // None stands for everyone here, so the flag below is needed to mark it as a choice.
        voice[0]->requestedAudioGroup = Multiplayer::Team::None;
        voice[0]->audioGroupChosen = true;
    });
    EXPECT_NEAR(Listen(2, 0, 0.6).frequency, kTone[0], 5);
    EXPECT_EQ(log.Count("Changing audio group to transmit on from Blue to None"), 1);
}

TEST_F(VoiceChatTest, TryingToTalkOutsideARoomShowsOneNoticeUntilItStopsAndVoiceChatOffMakesNoVoice) {
    // Leaves the room but stays connected, which is why the notice below names the state
    // ConnectedToMaster.
    On(0, [] { NetClient::LeaveRoom(); });
    Pump(0.3);
    Hold(0, ShipControl::PushToTalkAll, true);
    Pump(0.1);
    const int id = On(0, [&] { return voice[0]->modalNotificationID; });
    EXPECT_NE(id, 0);
    // The counter must stand still over the next frames. That rules out a notice that was posted
    // and removed again between the two checks.
    const int next = On(0, [] { return *UserNotification::nextModalNotificationID; });
    Pump(0.2);
    // The same notice stays: not taken down and posted again every frame.
    EXPECT_EQ(On(0, [&] { return voice[0]->modalNotificationID; }), id);
    EXPECT_EQ(On(0, [] { return *UserNotification::nextModalNotificationID; }), next);
    EXPECT_EQ(On(0, [] { return UserNotification::modalNotifications->size(); }), 1u);
    EXPECT_EQ(On(0, [&] { return UserNotification::modalNotifications->at(id).text; }),
              "Not connected to voice comms (state is ConnectedToMaster)");
    Hold(0, ShipControl::PushToTalkAll, false);
    Pump(0.05);
    // Releasing the key takes the notice down, and the id goes back to 0, which means none is
    // shown.
    EXPECT_EQ(On(0, [&] { return voice[0]->modalNotificationID; }), 0);
    EXPECT_TRUE(On(0, [] { return UserNotification::modalNotifications->empty(); }));

    On(1, [] { Config::ToggleVoiceChat(); });
    // With voice chat switched off Create returns null, so callers have to allow for that.
    EXPECT_EQ(On(1, [] { return VoiceControl::Create(); }), nullptr);
}

TEST_F(VoiceChatTest, TheMicrophonePermissionIsTakenWhenItIsAnsweredAndWithoutItTalkingShowsOneNotice) {
    // World 1's player grants it when asked: the answer counts at once, no focus change needed.
    // World 0's refuses, then grants it in the system's settings and comes back to the game.
    for (int i : {0, 1}) {
        On(i, [&] {
            // The first value is the permission held now, the second the answer given when asked.
            // Both worlds start without it, and only world 1 will say yes.
            PlatformServices::Get().SetMicrophonePermission(false, i == 1);
            plat::Destroy(voice[i]->gameObject());
        });
    }
    Pump(0.05);
    for (int i : {0, 1}) voice[i] = On(i, [] { return VoiceControl::Create(); });
    Pump(0.1);
    // The log covers all worlds: two requests, of which world 1's is granted and world 0's
    // refused.
    EXPECT_EQ(log.Count("Requesting mic permission"), 2);
    EXPECT_EQ(log.Count("Granted mic permission"), 1);
    EXPECT_EQ(log.Count("Refused mic permission"), 1);

    Hold(1, ShipControl::PushToTalkAll, true);
    EXPECT_NEAR(Listen(0, 1, 0.5).frequency, kTone[1], 5);
    Hold(1, ShipControl::PushToTalkAll, false);

    Hold(0, ShipControl::PushToTalkAll, true);
    Pump(0.3);
    EXPECT_FALSE(On(0, [&] { return voice[0]->transmitting(); }));
    EXPECT_EQ(Packets(1, 0), 0u);
    const int id = On(0, [&] { return voice[0]->modalNotificationID; });
    ASSERT_NE(id, 0);
    EXPECT_EQ(On(0, [&] { return UserNotification::modalNotifications->at(id).text; }),
              "Application is not authorized to use microphone");
    Pump(0.1);
    EXPECT_EQ(On(0, [&] { return voice[0]->modalNotificationID; }), id);

    On(0, [&] {
        PlatformServices::Get().SetMicrophonePermission(true, true);
        // Losing and regaining focus is how a return from the system's settings looks to the game;
        // the permission is then looked at again.
        world().SendApplicationFocus(false);
        world().SendApplicationFocus(true);
    });
    Pump(0.1);
    EXPECT_EQ(log.Count("Granted mic permission"), 2);
    // The key has been down since before the grant, so talking starts without a new press and the
    // notice goes.
    EXPECT_TRUE(On(0, [&] { return voice[0]->transmitting() && voice[0]->modalNotificationID == 0; }));
    EXPECT_NEAR(Listen(1, 0, 0.5).frequency, kTone[0], 5);
}

// Once warm, frames of talking (the microphone read, encoded and sent), of the relay and of
// listening (packets decoded into the talker's source) allocate nothing, in every world; and
// mixing a talker's source allocates nothing either.
TEST_F(VoiceChatTest, TalkingAndListeningAllocateNothingPerFrameOnceWarm) {
    Hold(0, ShipControl::PushToTalkAll, true);
    Pump(0.5);
    // Without this, a voice that never started would pass the allocation check by doing nothing.
    ASSERT_TRUE(On(0, [&] { return voice[0]->transmitting(); }));
    const uint32_t sent = On(0, [&] { return voice[0]->packetsSent(); });
    const long long before = alloc::Now();
    Pump(1.0);
    EXPECT_EQ(alloc::Now() - before, 0);
    // One second holds 50 packets of 20 ms; 45 leaves room for those caught at the edges.
    EXPECT_GE(On(0, [&] { return voice[0]->packetsSent(); }) - sent, 45u);
    EXPECT_GT(Packets(1, 0), 1u);
    Hold(0, ShipControl::PushToTalkAll, false);

    // The listener: 20 ms packets from one talker, decoded, queued and mixed each frame.
    VoiceEncoder encoder(48000);
    // 960 samples at 48 kHz are 20 ms, one packet's worth.
    std::vector<int16_t> pcm(960);
    std::vector<uint8_t> packet;
    std::vector<std::vector<uint8_t>> packets;
    for (int p = 0; p < 120; ++p) {
        // The phase runs on from block to block (p * 960 + k), so the tone has no jumps. At 0.05
        // radians per sample it is about 382 Hz.
        for (size_t k = 0; k < pcm.size(); ++k) pcm[k] = int16_t(8000 * std::sin(0.05 * double(p * 960 + int(k))));
        encoder.Write(pcm.data(), pcm.size());
        while (encoder.ReadPacket(packet)) packets.push_back(packet);
    }
    On(1, [&] {
        VoicePlayback* playback = voice[1]->GetComponent<VoicePlayback>();
        AudioMixer mixer(48000);
        std::vector<AudioSource*> only;
        only.reserve(1);
        auto frame = [&](size_t p) {
            // 99 is a made-up talker, fed by these packets alone, with p as the running packet
            // number.
            playback->Receive(99, uint32_t(p), packets[p].data(), packets[p].size());
            // The source exists only once a packet has been received, hence the lookup after
            // Receive.
            if (only.empty()) only.push_back(playback->SourceOf(99));
            // Mixes 20 ms, as much as one packet brings, so the queue neither drains nor keeps
            // growing.
            mixer.Mix(only, nullptr, 1, 0.02);
        };
        // The first 20 packets, 0.4 s, create the source and let buffers reach their working size
        // before counting begins.
        for (size_t p = 0; p < 20; ++p) frame(p);
        const long long warm = alloc::Now();
        for (size_t p = 20; p < packets.size(); ++p) frame(p);
        EXPECT_EQ(alloc::Now() - warm, 0);
        // Shows that the source was still running, so the zero above was measured on real decoding
        // and mixing.
        EXPECT_TRUE(playback->SourceOf(99)->feed->playing());
    });
}

}  // namespace
}  // namespace test
