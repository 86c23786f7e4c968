/*
 * Keeps one checked copy of the player's controls and passes the volumes and the flashing setting
 * on to audio and rendering. Values come from the stored record through Reload, which the first
 * Get triggers, or from a caller through Set. Both routes run Sanitize before Apply, so
 * out-of-range volumes are replaced before they are pushed. Reload does not write repaired values
 * back; only Set stores.
 */
#include "player/ControlPreferences.h"

#include <cmath>

#include "core/Settings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/save/SaveSerializer.h"
#include "platform/scene/Engine.h"

namespace hush {

bool IsPadButton(int32_t code) {
  // Fifteen codes in a row count: first + 14 is accepted, first + 15 is not.
  const int32_t first = static_cast<int32_t>(KeyCode::JoystickButton0);
  return code >= first && code < first + 15;
}

namespace {

// Values a damaged or hand-edited record may hold that no control can use: each is replaced by
// its default. Returns how many were replaced.
int Sanitize(SaveTypeControls& c) {
  const SaveTypeControls defaults;
  int replaced = 0;
  auto key = [&](int32_t& k, int32_t fallback) {
    // 0 means "no second key"; anything else must name a key.
    if (k == 0 || !KeyCodeName(static_cast<KeyCode>(k)).empty()) return;
    k = fallback;
    ++replaced;
  };
  key(c.Forward_, defaults.Forward_);
  key(c.ForwardAlt_, defaults.ForwardAlt_);
  key(c.Back_, defaults.Back_);
  key(c.BackAlt_, defaults.BackAlt_);
  key(c.Left_, defaults.Left_);
  key(c.LeftAlt_, defaults.LeftAlt_);
  key(c.Right_, defaults.Right_);
  key(c.RightAlt_, defaults.RightAlt_);
  key(c.Run_, defaults.Run_);
  key(c.RunAlt_, defaults.RunAlt_);
  key(c.Act_, defaults.Act_);
  key(c.ActAlt_, defaults.ActAlt_);
  key(c.Pause_, defaults.Pause_);
  key(c.PauseAlt_, defaults.PauseAlt_);
  // NaN fails both range comparisons, so without the finite test it would be kept.
  if (!std::isfinite(c.MouseSensitivity_) || c.MouseSensitivity_ < kMouseSensitivityRange.lowest ||
      c.MouseSensitivity_ > kMouseSensitivityRange.highest) {
    c.MouseSensitivity_ = kMouseSensitivityRange.fallback;
    ++replaced;
  }
  if (!std::isfinite(c.Brightness_) || c.Brightness_ < 0.5f || c.Brightness_ > 3.0f) {
    c.Brightness_ = defaults.Brightness_;
    ++replaced;
  }
  if (c.SubtitleSize_ < 0 || c.SubtitleSize_ > 2) {
    c.SubtitleSize_ = defaults.SubtitleSize_;
    ++replaced;
  }
  auto within = [&](int32_t& v, const SettingBounds& b) {
    const int32_t kept = WithinOrFallback(b, v);
    if (kept == v) return;
    v = kept;
    ++replaced;
  };
  within(c.MasterVolume_, kVolumeBounds);
  within(c.MusicVolume_, kVolumeBounds);
  within(c.EffectsVolume_, kVolumeBounds);
  within(c.VoiceVolume_, kVolumeBounds);
  within(c.FieldOfView_, kFieldOfViewBounds);
  // Unlike the keys, a pad binding has no exemption for 0: it must be a pad button.
  auto pad = [&](int32_t& b, int32_t fallback) {
    if (IsPadButton(b)) return;
    b = fallback;
    ++replaced;
  };
  pad(c.PadAct_, defaults.PadAct_);
  pad(c.PadRun_, defaults.PadRun_);
  pad(c.PadPause_, defaults.PadPause_);
  return replaced;
}

}  // namespace

void ControlPreferences::Apply() {
  AudioSystem& audio = engine().System<AudioSystem>();
  // Volumes are whole percentages, so 80 goes out as 0.8; dividing by an integer 100 would give 0.
  audio.SetMasterVolume(controls_.MasterVolume_ / 100.0f);
  audio.SetGroupVolume(SoundGroup::Music, controls_.MusicVolume_ / 100.0f);
  audio.SetGroupVolume(SoundGroup::Effects, controls_.EffectsVolume_ / 100.0f);
  audio.SetGroupVolume(SoundGroup::Voice, controls_.VoiceVolume_ / 100.0f);
  engine().System<RenderSystem>().SetReduceFlashing(controls_.ReduceFlashing_);
}

const SaveTypeControls& ControlPreferences::Get() {
  if (!loaded_) Reload();
  return controls_;
}

void ControlPreferences::Reload() {
  // Set before reading, so a missing or unreadable record gives the defaults once instead of a new
  // read on every Get.
  loaded_ = true;
  controls_ = SaveTypeControls{};
  SaveSerializer& saves = engine().System<SaveSerializer>();
  // Loading into a separate object keeps a failed Load from leaving part of a record in controls_.
  SaveTypeControls read;
  // A damaged record is logged by the store and reads as absent.
  if (saves.Exists(kRecord) && saves.Load(kRecord, read)) {
    if (const int n = Sanitize(read))
      log::Warning("Controls record: {} value(s) out of range; using their defaults", n);
    controls_ = read;
  }
  Apply();
}

// The new values take effect even when storing fails; the result reports only the store. Marking
// them loaded keeps a later Get from replacing them with the record.
bool ControlPreferences::Set(const SaveTypeControls& controls) {
  loaded_ = true;
  controls_ = controls;
  if (const int n = Sanitize(controls_))
    log::Warning("Controls: {} value(s) out of range; using their defaults", n);
  Apply();
  return engine().System<SaveSerializer>().Store(kRecord, controls_);
}

}  // namespace hush
