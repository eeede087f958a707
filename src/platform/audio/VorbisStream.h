#pragma once
// An Ogg Vorbis file read a little at a time: music is minutes long, so it is decoded as it plays
// and never held whole. One stream per playing source; the file stays open while it plays.
#include <memory>
#include <string>

namespace plat {

class VorbisStream {
public:
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    // nullptr (and `why`) when the file is not a readable Ogg Vorbis file.
    static std::unique_ptr<VorbisStream> Open(const std::string& file, std::string& why);

    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    long frames() const { return frames_; }

    // Up to `count` frames from frame `start`, interleaved by channel into `out`. Reads that go on
    // from the last one, or start a few frames before its end (the mixer's pieces overlap by the
    // frames it interpolates between), decode on; any other start seeks. Returns the frames read
    // (fewer at the end).
    int Read(long start, int count, float* out);

private:
    VorbisStream() = default;
    struct Decoder;
    Decoder* decoder_ = nullptr;
    int frequency_ = 0;
    int channels_ = 0;
    long frames_ = 0;
    long next_ = 0;  // the frame the decoder produces next
    static constexpr int kTail = 8;
    float tail_[kTail * 2] = {};  // the last frames decoded, ending at next_
    int tailFrames_ = 0;
};

}  // namespace plat
