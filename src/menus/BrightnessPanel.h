#pragma once
// The brightness calibration and subtitle settings: a symbol on near-black that the player
// brightens until it is barely visible, subtitles on or off and their size. The values live in
// the "Controls" record; the brightness is the renderer's gamma curve on the finished picture.
// On the first start it also carries the notice about flashing light ("FlashingNotice").

#include "platform/reflect/CallbackList.h"
#include "platform/scene/Component.h"

namespace hush {

class Engine;
template <typename T>
class TypeBuilder;

class BrightnessPanel : public Behaviour {
  HUSH_COMPONENT(BrightnessPanel, Behaviour)
 public:
  static void Reflect(TypeBuilder<BrightnessPanel>& t);

  /// Change per press of Brighter / Darker.
  float step = 0.1f;
  /// Called when the player is done (back to the panel that opened it).
  CallbackList onDone;

  void Brighter();
  void Darker();
  void ToggleSubtitles();
  void SubtitlesSmaller();
  void SubtitlesLarger();
  /// Stores the values (the brightness counts as calibrated from now on) and closes.
  void Done();

  /// Applies the stored brightness to the picture; false when it was never calibrated or the
  /// notice about flashing light (on this panel) has not been shown yet.
  static bool ApplyStored(Engine& engine);

  void OnEnable() override;

 private:
  void Change(float brightness, bool subtitles, int size);
  void Show();
};

}  // namespace hush
