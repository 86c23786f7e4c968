#pragma once
// A picture on the canvas ("Image" in scene files): a sprite (or plain colour) filling the
// element's rect, optionally cut to `fillAmount` from the left (loading bars, sliders).

#include <string>

#include "platform/ui/Graphic.h"

namespace hush {

class UiImage : public Graphic {
  HUSH_COMPONENT_NAMED(UiImage, Graphic, "Image")
 public:
  /// Picture name: "" (plain colour), "generated:NAME" or a PNG path relative to content/.
  std::string sprite;
  /// Shown part from the left, 0..1.
  float fillAmount = 1.0f;

  static void Reflect(TypeBuilder<UiImage>& t);
};

}  // namespace hush
