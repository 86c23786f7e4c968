#pragma once
// The advertising consent dialogue on the settings object: its child "Canvas" is shown by
// itself on the first run only (until the player answers); the menus open it again.

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace hush {

class AudioSource;
template <typename T>
class TypeBuilder;

class GDPRDialogue : public Behaviour {
  HUSH_COMPONENT(GDPRDialogue, Behaviour)
 public:
  static void Reflect(TypeBuilder<GDPRDialogue>& t);

  /// The dialogue (child "Canvas").
  Ref<GameObject> Canvas_;
  /// Played on each button.
  ClipRef ClickSound_;
  /// The audio source added to this object at start.
  Ref<AudioSource> sfxSource_;
  /// The privacy-policy page, relative to content/.
  std::string privacyPolicyPage = "pages/privacy.html";

  void BtnAgree();
  void BtnDecline();
  void BtnPrivacyPolicy();

  void Start() override;

 private:
  void Answer(bool agreed);
  void Click();
};

}  // namespace hush
