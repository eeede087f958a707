#pragma once
// A cockpit radio console: shows the playing line's portrait and text and plays its clip.
#include <memory>

#include "platform/engine/Routine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

class Chatter;
namespace plat {
class AudioSource;
class Image;
class Text;
}  // namespace plat

class ChatterConsole : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ChatterConsole)
    plat::Ref<plat::Image> face;
    plat::Ref<plat::Text> text;
    plat::Ref<plat::AudioSource> audioSource;  // the object's own when not set
    Chatter* current = nullptr;

    void Start() override;
    void OnChatter(Chatter* c);
    void Clear(Chatter* c);

private:
    plat::Routine ClearAfter(Chatter* c, float seconds);
    plat::Subscription playing;  // ends with the console
};
