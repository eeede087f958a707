#pragma once
// The world's sounds: its enabled sources, its listener, the pause and volume switches, the
// per-frame clock and, when there is one, the output device.
#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Roster.h"
#include "platform/engine/WorldSystem.h"

namespace plat {

class AudioListener;

class AudioSystem : public WorldSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    // In the order they were enabled.
    const std::vector<AudioSource*>& sources() const { return sources_.items(); }
    void SetListener(AudioListener* l) { listener_ = l; }
    void ClearListener(AudioListener* l) {
        if (listener_ == l) listener_ = nullptr;
    }
    AudioListener* listener() const { return listener_; }
    void SetOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }

    bool pause = false;
    float volume = 1;

    void Poll() override;     // the clock, at the start of each frame
    void Present() override;  // the output, after the frame's changes

private:
    Roster<AudioSource, &AudioSource::audioSlot_> sources_;
    AudioListener* listener_ = nullptr;
    std::unique_ptr<AudioOutput> output_;
};

}  // namespace plat
