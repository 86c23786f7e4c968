#include "menus/ControlsPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/ControlPreferences.h"

namespace hush {
namespace {

constexpr const char* kRows[] = {"Forward", "Back", "Left", "Right", "Run", "Act", "Pause"};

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
  int32_t* keys[] = {&controls.Forward_, &controls.ForwardAlt_, &controls.Back_,
                     &controls.BackAlt_, &controls.Left_,       &controls.LeftAlt_,
                     &controls.Right_,   &controls.RightAlt_,   &controls.Run_,
                     &controls.RunAlt_,  &controls.Act_,        &controls.ActAlt_,
                     &controls.Pause_,   &controls.PauseAlt_};
  return index >= 0 && index < kBindings ? keys[index] : nullptr;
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
  Show();
}

bool ControlsPanel::CancelListen() {
  if (listening < 0) return false;
  listening = -1;
  Show();
  return true;
}

void ControlsPanel::Bind(int index, int key) {
  if (!Binding(index) || KeyCodeName(static_cast<KeyCode>(key)).empty()) return;
  Stored();
  int32_t* slot = Binding(index);
  const int32_t old = *slot;
  for (int i = 0; i < kBindings; ++i) {
    int32_t* other = Binding(i);
    if (i != index && *other == key) *other = old;
  }
  *slot = key;
  listening = -1;
  Store();
}

void ControlsPanel::SetMouseSensitivity(float value) {
  Stored().MouseSensitivity_ = std::clamp(value, 0.05f, 10.0f);
  Store();
}

void ControlsPanel::ToggleInvertY() {
  Stored().InvertY_ = !controls.InvertY_;
  Store();
}

// The controls only: the brightness and the subtitles in the same record stay as they are.
void ControlsPanel::ResetDefaults() {
  const SaveTypeControls& kept = Stored();
  SaveTypeControls reset;
  reset.Brightness_ = kept.Brightness_;
  reset.BrightnessSet_ = kept.BrightnessSet_;
  reset.Subtitles_ = kept.Subtitles_;
  reset.SubtitleSize_ = kept.SubtitleSize_;
  controls = reset;
  listening = -1;
  Store();
}

void ControlsPanel::Update() {
  if (listening < 0) return;
  const InputSystem& in = engine().System<InputSystem>();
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
