/*
 * Edits a working copy of the control preferences and keeps the panel's labels in step with it.
 * Keyboard and gamepad bindings share one index range, which Binding turns into a pointer into
 * that copy. Listen marks a slot as waiting, Update catches the next suitable press on a later
 * frame, and Bind reloads the record, swaps a duplicate key and stores the result. Changes to the
 * preferences end in Store, which writes the whole record back and redraws the labels.
 */
#include "menus/ControlsPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "platform/input/GamepadFamily.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/ControlPreferences.h"

namespace hush {
namespace {

// The order must match the pairs in Binding, because Show computes the index as row * 2 + alt:
// "Run" is row 4, so its two keys are bindings 8 and 9.
constexpr const char* kRows[] = {"Forward", "Back", "Left", "Right", "Run", "Act", "Pause"};
constexpr const char* kPadRows[] = {"Run", "Act", "Pause"};

bool IsPadBinding(int index) {
  return index >= ControlsPanel::kBindings &&
         index < ControlsPanel::kBindings + ControlsPanel::kPadBindings;
}

}  // namespace

void ControlsPanel::Reflect(TypeBuilder<ControlsPanel>& t) {
  t.Field("listening", &ControlsPanel::listening);
  t.Method("Listen", &ControlsPanel::Listen)
      .Method("Bind", &ControlsPanel::Bind)
      .Method("CancelListen", &ControlsPanel::CancelListen)
      .Method("SetMouseSensitivity", &ControlsPanel::SetMouseSensitivity)
      .Method("ToggleInvertY", &ControlsPanel::ToggleInvertY)
      .Method("ResetDefaults", &ControlsPanel::ResetDefaults)
      .Method("Refresh", &ControlsPanel::Refresh);
}

int32_t* ControlsPanel::Binding(int index) {
  // These addresses point into the member `controls`, so they stay valid when the record is
  // reloaded by assignment; only the values behind them change.
  int32_t* keys[] = {&controls.Forward_, &controls.ForwardAlt_, &controls.Back_,
                     &controls.BackAlt_, &controls.Left_,       &controls.LeftAlt_,
                     &controls.Right_,   &controls.RightAlt_,   &controls.Run_,
                     &controls.RunAlt_,  &controls.Act_,        &controls.ActAlt_,
                     &controls.Pause_,   &controls.PauseAlt_,   &controls.PadRun_,
                     &controls.PadAct_,  &controls.PadPause_};
  // Null for an index out of range is what Listen and Bind use as their index check.
  return index >= 0 && index < kBindings + kPadBindings ? keys[index] : nullptr;
}

void ControlsPanel::OnEnable() {
  Refresh();
}

void ControlsPanel::Refresh() {
  listening = -1;
  controls = engine().System<ControlPreferences>().Get();
  Show();
}

// Every change starts from the stored record: the record also holds the brightness and the
// subtitles, which another panel sets, and this panel may be driven before it was ever shown.
SaveTypeControls& ControlsPanel::Stored() {
  controls = engine().System<ControlPreferences>().Get();
  return controls;
}

void ControlsPanel::Store() {
  engine().System<ControlPreferences>().Set(controls);
  Show();
}

void ControlsPanel::Listen(int index) {
  if (!Binding(index)) return;
  listening = index;
  // Update skips this frame, so the press that chose the slot is not taken as its answer.
  listenFrame_ = engine().clock().frameCount();
  Show();
}

// True tells the caller that the back key was used up by ending the wait, so the panel can stay
// open.
bool ControlsPanel::CancelListen() {
  if (listening < 0) return false;
  listening = -1;
  Show();
  return true;
}

void ControlsPanel::Bind(int index, int key) {
  // A refused key returns before `listening` is cleared, so a wait in progress goes on.
  if (!Binding(index) || KeyCodeName(static_cast<KeyCode>(key)).empty()) return;
  const bool pad = IsPadBinding(index);
  if (pad && !IsPadButton(key)) return;
  Stored();
  int32_t* slot = Binding(index);
  // Read after Stored, so the swap hands on the key in the record and not one from an outdated
  // copy.
  const int32_t old = *slot;
  const int from = pad ? kBindings : 0, to = pad ? kBindings + kPadBindings : kBindings;
  // Keyboard and pad bindings are searched apart. With Forward on W and Back on S, Bind(0, S)
  // gives W to Back and then S to Forward.
  for (int i = from; i < to; ++i) {
    int32_t* other = Binding(i);
    if (i != index && *other == key) *other = old;
  }
  *slot = key;
  listening = -1;
  Store();
}

void ControlsPanel::SetMouseSensitivity(float value) {
  // Values outside the range are pulled to its ends: 0 is stored as 0.05.
  Stored().MouseSensitivity_ = std::clamp(value, 0.05f, 10.0f);
  Store();
}

void ControlsPanel::ToggleInvertY() {
  Stored().InvertY_ = !controls.InvertY_;
  Store();
}

// The controls only: the rest of the record (brightness, subtitles, sound and view) stays.
void ControlsPanel::ResetDefaults() {
  const SaveTypeControls kept = Stored();
  const SaveTypeControls defaults;
  // Binding reaches only into `controls`, so the defaults are loaded there briefly, their keys
  // copied out, and the kept record put back before the keys are written over it.
  controls = defaults;
  std::array<int32_t, kBindings + kPadBindings> keys{};
  for (int i = 0; i < kBindings + kPadBindings; ++i) keys[i] = *Binding(i);
  controls = kept;
  for (int i = 0; i < kBindings + kPadBindings; ++i) *Binding(i) = keys[i];
  controls.MouseSensitivity_ = defaults.MouseSensitivity_;
  controls.InvertY_ = defaults.InvertY_;
  listening = -1;
  Store();
}

void ControlsPanel::Update() {
  const InputSystem& in = engine().System<InputSystem>();
  // Checked before the listening test, so the labels follow a change of pad even when no binding
  // is waiting.
  if (static_cast<int>(in.gamepadFamily()) != shownFamily_) Show();
  if (listening < 0 || listenFrame_ == engine().clock().frameCount()) return;
  if (IsPadBinding(listening)) {
    const int first = static_cast<int>(KeyCode::JoystickButton0);
    // Relies on the button codes being consecutive; of several pressed in one frame, the lowest
    // number wins.
    for (int b = 0; b < 15; ++b) {
      if (in.GetKeyDown(static_cast<KeyCode>(first + b))) {
        Bind(listening, first + b);
        return;
      }
    }
    // A waiting pad binding never reaches the keyboard scan below.
    return;
  }
  // The click that started listening is not the new key.
  if (in.GetMouseButtonDown(0) || in.GetMouseButtonUp(0)) return;
  // Escape is the menus' back key: they cancel the wait with it.
  if (in.GetKeyDown(KeyCode::Escape)) return;
  for (KeyCode k : AllKeyCodes()) {
    if (in.GetKeyDown(k)) {
      Bind(listening, static_cast<int>(k));
      return;
    }
  }
}

void ControlsPanel::Show() {
  for (int row = 0; row < 7; ++row) {
    for (int alt = 0; alt < 2; ++alt) {
      const int index = row * 2 + alt;
      GameObject* o = gameObject().Find(fmt::format("Buttons/{}/Key{}/Label", kRows[row], alt + 1));
      Text* t = o ? o->GetComponent<Text>() : nullptr;
      if (!t) continue;
      const std::string_view name = KeyCodeName(static_cast<KeyCode>(*Binding(index)));
      t->text = listening == index ? "press a key" : name.empty() ? "-" : std::string(name);
    }
  }
  const GamepadFamily family = engine().System<InputSystem>().gamepadFamily();
  shownFamily_ = static_cast<int>(family);
  for (int i = 0; i < kPadBindings; ++i) {
    GameObject* o = gameObject().Find(fmt::format("Buttons/{}/Pad/Label", kPadRows[i]));
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    if (!t) continue;
    // PadButtonName takes a button number counted from 0, while the record holds key codes.
    const int button = *Binding(kBindings + i) - static_cast<int>(KeyCode::JoystickButton0);
    t->text =
        listening == kBindings + i ? "press a button" : std::string(PadButtonName(family, button));
  }
  if (GameObject* o = gameObject().Find("Buttons/InvertY/Label"))
    if (Text* t = o->GetComponent<Text>())
      t->text = controls.InvertY_ ? "INVERT Y: ON" : "INVERT Y: OFF";
  if (GameObject* o = gameObject().Find("Buttons/Mouse/Value"))
    if (Text* t = o->GetComponent<Text>())
      t->text = fmt::format("{:.2f}", controls.MouseSensitivity_);
  if (GameObject* o = gameObject().Find("Buttons/Mouse/Slider"))
    if (Slider* s = o->GetComponent<Slider>(); s && s->value != controls.MouseSensitivity_) {
      // Moving the slider to the stored value must not store it again.
      const ValueEvent keep = s->onValueChanged;
      s->onValueChanged = ValueEvent{};
      s->SetValue(controls.MouseSensitivity_);
      s->onValueChanged = keep;
    }
}

}  // namespace hush
