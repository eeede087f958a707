/*
 * The play state and clock of audio sources are checked by stepping the world, with no mixer
 * involved. The first tests use clips made from just a name and a length, and follow when a source
 * ends, wraps or stands still. The last one writes sound files to a temporary content folder,
 * loads them by name, and then builds a scene whose sources refer to them. There the roots are
 * built first and handed to the world afterwards, which is when playing on awake shows.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/scene/SceneBuilder.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"
#include <nlohmann/json.hpp>

using namespace plat;

namespace {

class AudioSourceTest : public test::WorldTest {
protected:
    AudioSource* Make(float clipLength, float pitch = 1) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->clip = AudioClip::Create("beep", clipLength);
        s->pitch = pitch;
        return s;
    }
    // A quarter second is exact in binary, and so are its products with the pitches used here.
    // Four steps add up to exactly 1 s, so rounding cannot move the frame in which a clip ends.
    void Step(int n = 1) { Frames(n, 0.25f); }
};

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthAtItsPitch) {
    struct Case {
        float pitch;
        // One second divided by the pitch's magnitude, in quarter seconds: 0.5 needs 8 frames. A
        // negative pitch takes as long as its positive twin.
        int frames;  // of 0.25 s for a 1 s clip
    } cases[] = {{1, 4}, {2, 2}, {0.5f, 8}, {-2, 2}};
    for (const Case& c : cases) {
        AudioSource* s = Make(1, c.pitch);
        s->Play();
        // Stops one frame short of the end, so the checks on both sides pin the exact frame in
        // which the clip finishes.
        Step(c.frames - 1);
        EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
        // The time is a position in the clip, not seconds elapsed: at pitch 0.5, seven frames give
        // 0.25 * 0.5 * 7 = 0.875.
        EXPECT_NEAR(s->time(), 0.25f * std::fabs(c.pitch) * float(c.frames - 1), 1e-5f);
        Step();
        EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
    }
    // One-shots count as playing until they end; a looping clip never ends and wraps.
    AudioSource* s = Make(1);
    // Looping applies to the source's own clip only: the 0.5 s shot below still ends after two
    // steps, and it leaves the clip in place.
    s->loop = true;
    s->PlayOneShot(AudioClip::Create("shot", 0.5f));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip->name(), "beep");
    Step(2);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    // Five steps are 1.25 s, so the 1 s clip has wrapped to 0.25.
    Step(5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 1e-5f);
}

TEST_F(AudioSourceTest, ClockStandsStillWhilePausedListenerPausedOrGamePaused) {
    AudioSource* s = Make(1);
    AudioSource* menu = Make(1);
    menu->ignoreListenerPause = true;
    s->Play();
    menu->Play();
    Step(2);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Ten steps are 2.5 s, well past the clip's 1 s, so a clock that kept running would show.
    Step(10);
    s->UnPause();
    EXPECT_NEAR(s->time(), 0.5f, 1e-5f);
    EXPECT_FALSE(menu->isPlaying());  // ran on: it was never paused itself

    // Started again because it ran out above. It ignores the listener's pause, so it ends while
    // the other source is held at 0.5.
    menu->Play();
    AudioListener::set_pause(true);
    Step(10);
    EXPECT_TRUE(s->isPlaying());  // held, not stopped
    EXPECT_NEAR(s->time(), 0.5f, 1e-5f);
    EXPECT_FALSE(menu->isPlaying());
    AudioListener::set_pause(false);

    Time::timeScale = 0;
    Step(10);
    EXPECT_NEAR(s->time(), 0.5f, 1e-5f);
    // Set back before the last steps, which play the remaining 0.5 s and so prove that the clock
    // resumes where it stood.
    Time::timeScale = 1;
    Step(2);
    EXPECT_FALSE(s->isPlaying());
}

// A 16-bit mono WAV whose header may claim more data than the file holds.
std::string Wav(uint32_t rate, uint32_t dataBytes, uint32_t claimedBytes) {
    // WAV numbers are little-endian, so the lowest byte goes first.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The LIST chunk has an odd length of 3 and so a padding byte after it. A reader has to skip
    // both to find the data chunk.
    std::string w = "RIFF" + u32(36 + dataBytes) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
                    u32(rate * 2) + u16(2) + u16(16) + "LIST" + u32(3) + "abc" + std::string(1, '\0') +
                    "data" + u32(claimedBytes);
    return w + std::string(dataBytes, '\0');
}

TEST_F(AudioSourceTest, SceneSourcesWithClipsFromContent) {
    test::TempContent content;
    content.Write("resources/Chatter/hello.wav", Wav(8000, 8000, 8000));      // 0.5 s
    content.Write("resources/Chatter/liar.wav", Wav(8000, 16000, 1u << 30));  // 1 s really there
    content.Write("resources/Sounds/alarm.json", R"({"length": 2.5})");
    content.Write("resources/Sounds/broken.wav", "RIFF....WAVE");
    // The header claims 1 GiB, but the length comes from the bytes present: 16000 bytes / 2 per
    // sample / 8000 per second = 1 s.
    EXPECT_FLOAT_EQ(AudioClip::Load("Chatter/liar")->length(), 1.0f);
    EXPECT_EQ(AudioClip::Load("Sounds/none"), nullptr);
    EXPECT_EQ(AudioClip::Load("Sounds/broken"), nullptr);
    EXPECT_TRUE(log.Contains("Sounds/broken"));
    // Past the content limit (40 MiB, sparse on disk) a WAV is refused before it is read whole.
    {
        // Only the header is built in memory; resizing the file then adds the 40 MiB it claims.
        std::string big = Wav(8000, 0, 40u << 20);
        content.Write("resources/Sounds/huge.wav", big);
        std::filesystem::resize_file(content.dir() + "/resources/Sounds/huge.wav", big.size() + (40u << 20));
        // Cleared so that the message looked for below can only come from this load.
        log.Clear();
        EXPECT_EQ(AudioClip::Load("Sounds/huge"), nullptr);
        EXPECT_TRUE(log.Contains("Audio clip 'Sounds/huge' is not a readable file of at most 32 MiB"));
    }

    LoadContext ctx("scenes/Test.json");
    std::vector<std::unique_ptr<GameObject>> roots;
    SceneBuilder::BuildScene(Json::parse(R"({"objects": [
        {"name": "Console", "components": [{"type": "AudioSource", "clip": "Chatter/hello", "volume": 0.5, "pitch": 0.5}]},
        {"name": "Alarm", "components": [{"type": "AudioSource", "clip": "Sounds/alarm", "playOnAwake": false, "loop": true}]},
        {"name": "Ears", "components": [{"type": "AudioListener"}]}]})"),
                             ctx, roots, nullptr);
    // Errors gather in the context while the scene is built, so they are checked before the roots
    // move into the world.
    ASSERT_EQ(ctx.AllErrors(), "");
    world().ActivateScene(std::make_unique<Scene>("Test"), std::move(roots));
    auto* console = GameObject::Find("Console")->GetComponent<AudioSource>();
    auto* alarm = GameObject::Find("Alarm")->GetComponent<AudioSource>();
    // The silent alarm is listed too: the list holds active sources, whether or not they play.
    // Switching the console off later leaves one.
    EXPECT_EQ(AudioSource::All().size(), 2u);
    EXPECT_NE(AudioListener::current(), nullptr);
    EXPECT_FLOAT_EQ(console->clip->length(), 0.5f);
    EXPECT_FLOAT_EQ(alarm->clip->length(), 2.5f);
    EXPECT_TRUE(console->isPlaying());  // plays on awake
    EXPECT_FALSE(alarm->isPlaying());
    Step(4);  // 1 s at pitch 0.5
    EXPECT_FALSE(console->isPlaying());

    // Switched off, a source stops; switched on again it plays on awake once more.
    console->Play();
    console->gameObject()->SetActive(false);
    EXPECT_FALSE(console->isPlaying());
    EXPECT_EQ(AudioSource::All().size(), 1u);
    console->gameObject()->SetActive(true);
    EXPECT_TRUE(console->isPlaying());

    LoadContext bad("scenes/Bad.json");
    std::vector<std::unique_ptr<GameObject>> badRoots;
    SceneBuilder::BuildScene(
        Json::parse(
            R"({"objects": [{"name": "X", "components": [{"type": "AudioSource", "clip": "Nope"}]}]})"),
        bad, badRoots, nullptr);
    // These roots are never handed to the world, so the test deletes the trees itself.
    SceneBuilder::DeleteTrees(badRoots);
    EXPECT_NE(bad.AllErrors().find("unknown audio clip 'Nope'"), std::string::npos) << bad.AllErrors();
}

}  // namespace
