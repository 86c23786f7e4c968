#pragma once
// Sound, view and caption options: the four volumes (MASTER, MUSIC, EFFECTS, VOICE), the flat
// camera's field of view, camera motion, reduced flashing and sound captions. Each press stores
// the "Controls" record and takes effect at once.

#include "platform/scene/Component.h"

namespace hush {

struct SaveTypeControls;
template <typename T>
class TypeBuilder;

class SoundViewPanel : public Behaviour {
  HUSH_COMPONENT(SoundViewPanel, Behaviour)
 public:
  static void Reflect(TypeBuilder<SoundViewPanel>& t);

  /// Stepped rows in panel order (the row objects under "Buttons").
  enum Row : int { Master, Music, Effects, Voice, FieldOfView, kSteppedRows };
  /// Switched rows in panel order.
  enum Switch : int { CameraMotion, ReduceFlashing, SoundCaptions, kSwitches };
  /// Percent per press of a volume arrow.
  int volumeStep = 10;
  /// Degrees per press of a field-of-view arrow.
  int fieldOfViewStep = 5;

  /// Moves stepped row `row` one step down (`by` < 0) or up, stopping at its ends.
  void Step(int row, int by);
  /// Turns switch `which` on or off.
  void Toggle(int which);

  void OnEnable() override;

 private:
  void Show();
};

}  // namespace hush
