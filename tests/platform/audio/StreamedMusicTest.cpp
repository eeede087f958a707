// Music streamed from Ogg Vorbis files: decoded a piece at a time as the mixer needs it, the same
// samples as a whole decode, and with memory that stays flat however long a track plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/VorbisStream.h"
#include "platform/engine/scene/Content.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// A shipped track, read before a test switches to a content folder of its own.
std::string ShippedTrack() {
    return Content::Dir() + "/resources/Audio/Music/Combat1.ogg";
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

std::vector<float> Whole(VorbisStream& s) {
    std::vector<float> all(size_t(s.frames()) * size_t(s.channels()));
    EXPECT_EQ(s.Read(0, int(s.frames()), all.data()), s.frames());
    return all;
}

class StreamedMusicTest : public test::WorldTest {
protected:
    const std::string kTrack = ShippedTrack();
};

TEST_F(StreamedMusicTest, PiecesThatOverlapOrJumpDecodeTheSameSamplesAsOneWholeRead) {
    std::string why;
    auto whole = VorbisStream::Open(kTrack, why);
    ASSERT_TRUE(whole) << why;
    EXPECT_EQ(whole->frequency(), 48000);
    EXPECT_NEAR(double(whole->frames()) / whole->frequency(), 15.0, 0.05);
    const std::vector<float> all = Whole(*whole);

    auto s = VorbisStream::Open(kTrack, why);
    std::vector<float> piece(2000);
    // As the mixer reads: each frame's piece starts two frames before the last one ended.
    long at = 0;
    for (int k = 0; k < 200; ++k) {
        const int count = 669;
        ASSERT_EQ(s->Read(at, count, piece.data()), count);
        for (int i = 0; i < count; ++i) ASSERT_EQ(piece[size_t(i)], all[size_t(at + i)]) << "frame " << at + i;
        at += count - 2;
    }
    // A loop's wrap back to the start and a jump into the middle seek; the last piece is short.
    for (long start : {0L, 300000L, s->frames() - 100}) {
        const int got = s->Read(start, 500, piece.data());
        ASSERT_EQ(got, int(std::min(500L, s->frames() - start)));
        for (int i = 0; i < got; ++i) ASSERT_NEAR(piece[size_t(i)], all[size_t(start + i)], 1e-4f) << start + i;
    }
    EXPECT_EQ(s->Read(s->frames(), 10, piece.data()), 0);
}

TEST_F(StreamedMusicTest, AnOggClipStreamsAndTheCacheLetsGoOfClipsNoOneHolds) {
    test::TempContent content;
    const std::string track = Bytes(kTrack);
    content.Write("resources/Music/Track.ogg", track);
    content.Write("resources/Music/Broken.ogg", track.substr(0, 300));
    const size_t before = AudioClip::LoadedCount();

    std::shared_ptr<AudioClip> clip = AudioClip::Load("Music/Track");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->streamed());
    EXPECT_TRUE(clip->data().empty()) << "a streamed clip holds no samples";
    EXPECT_NEAR(clip->length(), 15.0f, 0.05f);
    EXPECT_EQ(AudioClip::Load("Music/Track"), clip) << "shared while held";
    EXPECT_EQ(AudioClip::LoadedCount(), before + 1);
    const AudioClip* first = clip.get();
    clip.reset();
    EXPECT_EQ(AudioClip::LoadedCount(), before) << "let go once no one holds it";
    clip = AudioClip::Load("Music/Track");
    ASSERT_TRUE(clip);
    (void)first;

    EXPECT_EQ(AudioClip::Load("Music/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("is not a playable Ogg Vorbis file"));
}

TEST_F(StreamedMusicTest, ATrackPlaysThroughTheMixerWithResidentMemoryFlat) {
    std::string why;
    auto reference = VorbisStream::Open(kTrack, why);
    ASSERT_TRUE(reference) << why;
    const std::vector<float> all = Whole(*reference);
    reference.reset();

    test::TempContent content;
    content.Write("resources/Music/Track.ogg", Bytes(kTrack));
    auto* ears = GameObject::Create("Ears");
    AudioListener* listener = ears->AddComponent<AudioListener>();
    auto* go = GameObject::Create("Music");
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = true;
    s->clip = AudioClip::Load("Music/Track");
    ASSERT_TRUE(s->clip && s->clip->streamed());
    s->Play();
    AudioMixer mixer(48000);
    constexpr float kDt = 1.0f / 72;
    double sum = 0, refSum = 0;
    size_t heard = 0;
    long startRss = 0;
    long long startAllocations = 0;
    // 40 s: the 15 s track two and a half times round, its loop seam twice.
    const int frames = int(40 / kDt);
    for (int f = 0; f < frames; ++f) {
        Frames(1, kDt);
        const std::vector<float>& mix =
            mixer.Mix(world().System<AudioSystem>().sources(), listener, AudioListener::volume(), kDt);
        if (f == int(1 / kDt)) {
            startRss = ResidentBytes();
            startAllocations = alloc::Now();
        }
        if (heard < all.size()) {
            for (size_t i = 0; i < mix.size() && heard < all.size(); i += 2, ++heard) {
                sum += double(mix[i]) * mix[i];
                refSum += double(all[heard]) * all[heard];
            }
        }
    }
    const long long allocations = alloc::Now() - startAllocations;
    const long growth = ResidentBytes() - startRss;
    EXPECT_EQ(allocations, 0) << "playing and mixing a streamed track allocates nothing once it runs";
    // The whole track as floats would be 2.9 MB; as it streams nothing grows.
    EXPECT_LT(growth, 256 * 1024) << "resident memory grew by " << growth << " bytes";
    ASSERT_GT(refSum, 0);
    EXPECT_NEAR(std::sqrt(sum / refSum), 1.0, 0.02) << "the first time round sounds as the file does";
    EXPECT_TRUE(s->isPlaying());
}

}  // namespace
