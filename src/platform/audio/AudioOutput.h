#pragma once
// Where sound goes. Headless there is none and only the clock runs; the desktop build plugs a
// device mixer in here.
#include <vector>

namespace plat {

class AudioSource;
class AudioListener;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Once per frame, after the clocks moved: every enabled source with its voices and times.
    virtual void Render(const std::vector<AudioSource*>& sources, const AudioListener* listener,
                        float masterVolume, bool listenerPaused) = 0;
};

}  // namespace plat
