/*
 * Hands the audio module's two component types, source and listener, to the caller's type
 * registry.
 */
#include "platform/audio/RegisterAudio.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/TypeRegistry.h"

namespace hush {

void RegisterAudioTypes(TypeRegistry& registry) {
  registry.Register<AudioSource>();
  registry.Register<AudioListener>();
}

}  // namespace hush
