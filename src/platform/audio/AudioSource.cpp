/*
 * Keeps the playback clock of one source and records what each frame moved through. Play and
 * PlayOneShot set up voices, Advance moves them by a frame and fills heard_, and a mixer reads
 * heard_ afterwards, so its content lasts only until the next Advance or Stop. Enabling puts the
 * source on the world's AudioSystem list, and disabling stops all sound and takes it off again. A
 * streamed clip also has a decoder, opened on the first call to stream().
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/VorbisStream.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"

namespace plat {
namespace {

float ClipLength(const std::shared_ptr<AudioClip>& c) {
    return c ? c->length() : 0.0f;
}
}  // namespace

AudioSource::AudioSource() {
    // Room for four one-shots, and in heard_ for those four plus the clip, so that ordinary play
    // does not allocate; more still work and grow the vectors.
    oneShots_.reserve(4);
    heard_.reserve(5);
}

AudioSource::~AudioSource() {
    // OnDisable clears registered_, so this removes the source only if it is destroyed while still
    // listed.
    if (registered_ && gameObject_ && gameObject_->world()) {
        if (auto* sys = gameObject_->world()->FindSystem<AudioSystem>()) sys->Remove(this);
    }
}

void AudioSource::OnEnable() {
    if (gameObject_ && gameObject_->world()) {
        gameObject_->world()->System<AudioSystem>().Add(this);
        registered_ = true;
    }
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (registered_ && gameObject_ && gameObject_->world()) {
        if (auto* sys = gameObject_->world()->FindSystem<AudioSystem>()) sys->Remove(this);
    }
    registered_ = false;
}

const std::vector<AudioSource*>& AudioSource::All() {
    return World::Current().System<AudioSystem>().sources();
}

void AudioSource::Play() {
    paused_ = false;
    time_ = 0;
    playing_ = clip != nullptr && isActiveAndEnabled();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    oneShots_.push_back(Voice{oneShot, 0, volumeScale});
}

VorbisStream* AudioSource::stream() {
    if (!clip || !clip->streamed()) return nullptr;
    if (streamOf_ != clip.get()) {
        std::string why;
        // Set before opening, so a file that fails is logged once and not tried again until the
        // clip changes or Stop clears it.
        streamOf_ = clip.get();
        stream_ = VorbisStream::Open(clip->streamFile(), why);
        if (!stream_) Log::WarningFormat("Audio clip '{0}' cannot be streamed: {1}", clip->name(), why);
    }
    return stream_.get();
}

void AudioSource::Stop() {
    stream_.reset();
    streamOf_ = nullptr;
    heard_.clear();
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    paused_ = true;
}
void AudioSource::UnPause() {
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::set_time(float seconds) {
    if (!std::isfinite(seconds)) return;
    time_ = std::clamp(double(seconds), 0.0, double(ClipLength(clip)));
}

bool AudioSource::frozen() const {
    // The source's own pause comes first: ignoreListenerPause exempts it only from the listener's
    // pause and the time scale.
    if (paused_) return true;
    if (ignoreListenerPause) return false;
    const World* w = gameObject_ ? gameObject_->world() : nullptr;
    const AudioSystem* sys = w ? w->FindSystem<AudioSystem>() : nullptr;
    return (sys && sys->pause) || Time::timeScale <= 0;
}

void AudioSource::Advance(float dt, bool worldHeld) {
    heard_.clear();
    heardDt_ = 0;
    // Written as !(dt > 0) so that a NaN dt is turned away too.
    if (!(dt > 0) || (!playing_ && oneShots_.empty()) || paused_ || (worldHeld && !ignoreListenerPause))
        return;
    // A negative pitch plays forward at its absolute speed, and a non-finite one holds the clip
    // like 0.
    const double step = double(dt) * std::fabs(double(std::isfinite(pitch) ? pitch : 0.0f));
    heardDt_ = dt;
    if (playing_) {
        const double length = ClipLength(clip);
        // Recorded before time_ moves, so `from` is where this step began and the last piece of an
        // ending clip is still heard.
        heard_.push_back(Heard{clip, time_, step, 1, loop});
        time_ += step;
        if (time_ >= length) {
            if (loop && length > 0) {
                // Keeps the overshoot so the loop stays in time: a 2 s clip at 1.9 s with a 0.3 s
                // step goes on from 0.2 s.
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (auto& v : oneShots_) {
        heard_.push_back(Heard{v.clip, v.time, step, v.volumeScale, false});
        v.time += step;
    }
    // Runs after heard_ is filled, which holds its own reference to each clip, so an ended
    // one-shot can go now.
    std::erase_if(oneShots_, [](const Voice& v) { return v.time >= v.clip->length(); });
}

void AudioSource::Register(TypeRegistry& types) {
    plat::Register<AudioSource>(types, [](TypeBuilder<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip);
        t.Field("volume", &AudioSource::volume);
        t.Field("pitch", &AudioSource::pitch);
        t.Field("loop", &AudioSource::loop);
        t.Field("playOnAwake", &AudioSource::playOnAwake);
        t.Field("mute", &AudioSource::mute);
        t.Field("spatialBlend", &AudioSource::spatialBlend);
        t.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
    });
}

}  // namespace plat
