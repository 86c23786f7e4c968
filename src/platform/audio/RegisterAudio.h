#pragma once
// Registers the audio module's component types (AudioSource, AudioListener).

namespace hush {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace hush
