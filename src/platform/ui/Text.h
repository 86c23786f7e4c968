#pragma once
// A text on the canvas, drawn with a DejaVu font through SDL_ttf, aligned and wrapped in the
// element's rect.

#include <string>

#include "platform/ui/Graphic.h"

namespace hush {

/// Where the text sits in its rect (numbering as level data stores it).
enum class TextAnchor : int {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
  HUSH_COMPONENT(Text, Graphic)
 public:
  std::string text;
  /// "DejaVuSans", "DejaVuSans-Bold", "DejaVuSansMono", "DejaVuSerif" or a .ttf path.
  std::string font = "DejaVuSans";
  /// Canvas units; limit: 1..300.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Long lines wrap at the rect's width.
  bool wrap = true;

  Text() { raycastTarget = false; }
  static void Reflect(TypeBuilder<Text>& t);

  void OnDestroy() override;

 private:
  friend class UiSystem;
  // The rendered picture, remade when what it shows changes.
  int texture_ = 0;
  int texWidth_ = 0, texHeight_ = 0;
  std::string renderedText_, renderedFont_;
  int renderedSize_ = 0, renderedWrap_ = -1;
};

}  // namespace hush
