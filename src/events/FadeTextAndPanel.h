#pragma once
// Fades a canvas text together with the panel behind it; the panel takes the text's colour.
// Overlapping fades are not cancelled: each sets the colour every frame until it ends.

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class Text;
class UiImage;

class FadeTextAndPanel : public Behaviour {
  HUSH_COMPONENT(FadeTextAndPanel, Behaviour)
 public:
  static void Reflect(TypeBuilder<FadeTextAndPanel>& t);

  /// The text of its own object.
  Ref<Text> myTxt;
  /// The first image in its parent or the parent's children.
  Ref<UiImage> myImg;

  /// Fades to alpha 1 over `time` seconds and sets exactly 1 at the end.
  void ShowtTxt(float time);
  /// Fades to alpha 0 over `time` seconds and sets exactly 0 at the end.
  void HideTxt(float time);
  /// Fades text and panel to `aValue` over `aTime` seconds (scaled).
  Routine FadeToAlpha(float aValue, float aTime);
  /// Text and panel get the text's RGB with alpha `aValue`, at once.
  void SetAlpha(float aValue);

  void Awake() override;

 private:
  Routine SetAlphaAfter(float seconds, float aValue);
};

}  // namespace hush
