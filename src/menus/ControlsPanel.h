#pragma once
// The desktop controls panel: the key bindings of the standard mode (two keys per action, each
// rebound by pressing the new key), the mouse sensitivity and invert-Y, kept in the "Controls"
// record. A key already bound elsewhere swaps places with the one it replaces, so no action is
// ever left without its key. Run, act and pause also have a gamepad button each, rebound the
// same way and named as printed on the pad that is connected.

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "player/SaveTypeControls.h"

namespace hush {

class Slider;
class Text;
template <typename T>
class TypeBuilder;

class ControlsPanel : public Behaviour {
  HUSH_COMPONENT(ControlsPanel, Behaviour)
 public:
  static void Reflect(TypeBuilder<ControlsPanel>& t);

  /// Bindings in panel order: Forward, Back, Left, Right, Run, Act, Pause, each key then its
  /// alternative (0..13).
  static constexpr int kBindings = 14;
  /// Then the gamepad buttons of Run, Act and Pause (14..16).
  static constexpr int kPadBindings = 3;
  /// The binding waiting for a key, or -1.
  int listening = -1;
  /// The preferences being edited (stored on every change).
  SaveTypeControls controls;

  /// Waits for the next key (Escape excepted: the menus cancel with it) for binding `index`
  /// (0..13), or the next gamepad button for a pad binding (14..16).
  void Listen(int index);
  /// Binds `key` to binding `index`; a key bound elsewhere swaps with the old one (pad
  /// buttons among the pad bindings).
  void Bind(int index, int key);
  /// Stops waiting for a key; true when it was waiting.
  bool CancelListen();
  /// Mouse sensitivity from the slider (0.05..10).
  void SetMouseSensitivity(float value);
  void ToggleInvertY();
  /// The default keys, sensitivity and invert-Y back.
  void ResetDefaults();
  /// The record read again and shown.
  void Refresh();

  void OnEnable() override;
  void Update() override;

 private:
  int32_t* Binding(int index);
  SaveTypeControls& Stored();
  // The press that started listening is not the new button.
  int64_t listenFrame_ = -1;
  // The pad family the labels name (a pad plugged in while the panel is open renames them).
  int shownFamily_ = -1;
  void Store();
  void Show();
};

}  // namespace hush
