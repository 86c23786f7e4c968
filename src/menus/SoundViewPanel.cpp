/*
 * Shows and changes the sound and view preferences from two tables, one of stepped numbers and one
 * of on/off switches. Each table row ties an object under "Buttons" to a field of
 * SaveTypeControls, so Step, Toggle and Show need no code per option. The values live in
 * ControlPreferences, not here: a press reads them, changes one, sets them back and redraws all
 * rows from what is then stored.
 */
#include "menus/SoundViewPanel.h"

#include <fmt/format.h>

#include "core/Settings.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"
#include "player/ControlPreferences.h"

namespace hush {
namespace {

struct SteppedRow {
  const char* object;
  const char* label;
  int32_t SaveTypeControls::*field;
  const SettingBounds* bounds;
  const char* unit;
};

constexpr SteppedRow kStepped[] = {
    {"Master", "MASTER", &SaveTypeControls::MasterVolume_, &kVolumeBounds, "%"},
    {"Music", "MUSIC", &SaveTypeControls::MusicVolume_, &kVolumeBounds, "%"},
    {"Effects", "EFFECTS", &SaveTypeControls::EffectsVolume_, &kVolumeBounds, "%"},
    {"Voice", "VOICE", &SaveTypeControls::VoiceVolume_, &kVolumeBounds, "%"},
    {"FieldOfView", "FIELD OF VIEW", &SaveTypeControls::FieldOfView_, &kFieldOfViewBounds, ""},
};

struct SwitchRow {
  const char* object;
  const char* label;
  bool SaveTypeControls::*field;
};

constexpr SwitchRow kSwitched[] = {
    {"CameraMotion", "CAMERA MOTION", &SaveTypeControls::CameraMotion_},
    {"ReduceFlashing", "REDUCE FLASHING", &SaveTypeControls::ReduceFlashing_},
    {"SoundCaptions", "SOUND CAPTIONS", &SaveTypeControls::SoundCaptions_},
};

// These tie the table sizes to the enums but cannot check the order. A row number is used directly
// as an index, so entries must follow the enum: row 4 has to be the field of view.
static_assert(std::size(kStepped) == SoundViewPanel::kSteppedRows);
static_assert(std::size(kSwitched) == SoundViewPanel::kSwitches);

void SetText(GameObject& root, const std::string& path, const std::string& s) {
  if (GameObject* o = root.Find(path))
    if (Text* t = o->GetComponent<Text>()) t->text = s;
}

}  // namespace

void SoundViewPanel::Reflect(TypeBuilder<SoundViewPanel>& t) {
  t.Field("volumeStep", &SoundViewPanel::volumeStep)
      .Field("fieldOfViewStep", &SoundViewPanel::fieldOfViewStep);
  t.Method("Step", &SoundViewPanel::Step).Method("Toggle", &SoundViewPanel::Toggle);
}

void SoundViewPanel::OnEnable() {
  Show();
}

void SoundViewPanel::Step(int row, int by) {
  if (row < 0 || row >= kSteppedRows) return;
  const SteppedRow& r = kStepped[row];
  ControlPreferences& prefs = engine().System<ControlPreferences>();
  SaveTypeControls c = prefs.Get();
  // The bounds pointer doubles as the row's kind: rows that point to kVolumeBounds move by
  // volumeStep, and a row with other bounds moves by fieldOfViewStep.
  const int step = r.bounds == &kVolumeBounds ? volumeStep : fieldOfViewStep;
  c.*r.field = StepWithin(*r.bounds, c.*r.field, by, step);
  // The whole record goes back, so the fields this press did not touch keep the values just read.
  prefs.Set(c);
  Show();
}

void SoundViewPanel::Toggle(int which) {
  if (which < 0 || which >= kSwitches) return;
  ControlPreferences& prefs = engine().System<ControlPreferences>();
  SaveTypeControls c = prefs.Get();
  c.*kSwitched[which].field = !(c.*kSwitched[which].field);
  prefs.Set(c);
  Show();
}

void SoundViewPanel::Show() {
  // Values are read again here, so the texts show what the preferences now hold and not what the
  // press asked for.
  const SaveTypeControls& c = engine().System<ControlPreferences>().Get();
  for (const SteppedRow& r : kStepped)
    SetText(gameObject(), fmt::format("Buttons/{}/Value", r.object),
            fmt::format("{}{}", c.*r.field, r.unit));
  for (const SwitchRow& r : kSwitched)
    SetText(gameObject(), fmt::format("Buttons/{}/Label", r.object),
            fmt::format("{}: {}", r.label, c.*r.field ? "ON" : "OFF"));
}

}  // namespace hush
