/*
 * Keeps the listener registered with the audio system while enabled; destruction also unregisters
 * it if system_ is still set.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"

namespace hush {

AudioListener::~AudioListener() {
  if (system_) system_->Unregister(*this);
}

void AudioListener::OnEnable() {
  engine().System<AudioSystem>().Register(*this);
}

void AudioListener::OnDisable() {
  if (system_) system_->Unregister(*this);
}

}  // namespace hush
