#pragma once
// On an end scene: after a short pause, the next key, click, pad button or headset trigger
// (or, left alone, the end of a wait) takes the player back to the main menu they came from:
// the headset menu when the settings say so, the phone menu otherwise.

#include <string>

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class ReturnToMenu : public Behaviour {
  HUSH_COMPONENT(ReturnToMenu, Behaviour)
 public:
  static void Reflect(TypeBuilder<ReturnToMenu>& t);

  /// Seconds of real time before a press counts, so a key still held from play does not skip
  /// the scene (>= 0).
  float Delay_ = 2.0f;
  /// Seconds of real time after which it returns by itself; 0 waits for a press.
  float Timeout_ = 30.0f;
  /// The menu scene of the phone and desktop modes.
  std::string menuScene = "MainMenu";
  /// The menu scene of the headset.
  std::string headsetMenuScene = "Oculus_MainMenu";

  /// Loads the menu now (once).
  void Return();

  void Start() override;
  void Update() override;

 private:
  double start_ = 0;
  bool held_ = true;
  bool triggerHeld_ = true;
  bool leaving_ = false;
};

}  // namespace hush
