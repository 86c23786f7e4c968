#pragma once
// Where the player hears from. The audio system follows the enabled listener on the object
// tagged "MainCamera", or the first enabled one.

#include "platform/scene/Component.h"

namespace hush {

class AudioSystem;

class AudioListener : public Behaviour {
  HUSH_COMPONENT(AudioListener, Behaviour)
 public:
  ~AudioListener() override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
};

}  // namespace hush
