/*
 * Passes the caller's type registry to the listener's registration and then the source's.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace plat {

void RegisterAudioTypes(TypeRegistry& types) {
    AudioListener::Register(types);
    AudioSource::Register(types);
}

}  // namespace plat
