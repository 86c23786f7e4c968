#pragma once
// The player's desktop control preferences for this run: the "Controls" record, read once on
// first use and written back by Save() (the menus' controls panel edits `controls` and saves).
// A record that is missing, damaged or holds values out of range gives the defaults for what
// it cannot supply, with one log line. The volumes take effect on the audio system as soon as
// they are read or set.
//
//   const SaveTypeControls& c = engine().System<ControlPreferences>().Get();

#include "platform/scene/EngineSystem.h"
#include "player/SaveTypeControls.h"

namespace hush {

/// A button of the standard pad layout (JoystickButton0..14): what a pad binding may hold.
bool IsPadButton(int32_t code);

class ControlPreferences : public EngineSystem {
 public:
  explicit ControlPreferences(Engine& engine) : EngineSystem(engine) {}

  /// The record's identifier.
  static constexpr const char* kRecord = "Controls";

  /// The preferences in force (read from the record on the first call).
  const SaveTypeControls& Get();
  /// Replaces the preferences (values out of range fall back to the defaults) and stores them.
  bool Set(const SaveTypeControls& controls);
  /// Reads the record again (after another process or test wrote it).
  void Reload();

 private:
  void Apply();
  SaveTypeControls controls_;
  bool loaded_ = false;
};

}  // namespace hush
