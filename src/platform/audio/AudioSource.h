#pragma once
// A sound source on an object: one clip played with Play, any number of one-shots on top.
// Headless it keeps a clock: a clip ends once its length has passed at the source's pitch, and
// the clock stands still while the source is paused, while the listener is paused or while the
// game is paused (time scale 0), unless ignoreListenerPause is set.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/core/Component.h"

namespace plat {

class SampleFeed;
class VorbisStream;

class AudioSource : public Behaviour {
public:
    KORVANE_COMPONENT(AudioSource)
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1 when mixed
    float pitch = 1;   // playback speed; 0 holds the clip where it is
    bool loop = false;
    bool playOnAwake = true;  // plays whenever the source becomes enabled
    bool mute = false;
    float spatialBlend = 0;  // 0 flat, 1 fully positioned
    bool ignoreListenerPause = false;
    // Sound that arrives as it plays, mixed on top of the clip while the source is enabled and
    // not muted or paused (a talker's voice).
    std::shared_ptr<SampleFeed> feed;

    // From the start of `clip` (nothing without one); resumes nothing: a paused source restarts.
    void Play();
    // Plays on top of whatever plays, without touching `clip`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void Stop();  // the clip and every one-shot
    void Pause();
    void UnPause();

    // The clip or a one-shot is playing and the source is not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position in `clip`, seconds.
    float time() const { return float(time_); }
    void set_time(float seconds);

    // Every enabled source of the current world.
    static const std::vector<AudioSource*>& All();

    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double time = 0;
        float volumeScale = 1;
    };
    const std::vector<Voice>& oneShots() const { return oneShots_; }
    bool clipPlaying() const { return playing_; }
    // Whether the clock stands still now.
    bool frozen() const;
    // Moves the clock on by dt real seconds (the audio system calls it each frame); worldHeld:
    // the listener or the game is paused.
    void Advance(float dt, bool worldHeld);

    // What the last Advance moved through, for the mixer: each voice's clip from `from` for
    // `step` clip seconds (over `dt` real seconds), wrapping when it loops. A voice that ended in
    // the step is here with its last piece.
    struct Heard {
        std::shared_ptr<AudioClip> clip;
        double from = 0;
        double step = 0;
        float volumeScale = 1;
        bool loop = false;
    };
    const std::vector<Heard>& heard() const { return heard_; }
    float heardDt() const { return heardDt_; }

    // The decoder of `clip` when it streams: opened when the output first needs it, closed when
    // the clip changes or the source stops. nullptr for a clip in memory or an unreadable file.
    VorbisStream* stream();

    void OnEnable() override;
    void OnDisable() override;

private:
    double time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool registered_ = false;
    friend class AudioSystem;
    int audioSlot_ = -1;  // place on the audio system's list
    std::vector<Voice> oneShots_;
    std::vector<Heard> heard_;
    float heardDt_ = 0;
    std::unique_ptr<VorbisStream> stream_;
    const AudioClip* streamOf_ = nullptr;
};

}  // namespace plat
