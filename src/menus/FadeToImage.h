#pragma once
// Fades the alpha of a canvas image set in the scene (the main menu's full-screen "Panel").
// A new fade does not stop one still running: both write until each ends.

#include "menus/AlphaFader.h"
#include "platform/scene/Object.h"

namespace hush {

class UiImage;
template <typename T>
class TypeBuilder;

class FadeToImage : public AlphaFader {
  HUSH_COMPONENT(FadeToImage, AlphaFader)
 public:
  static void Reflect(TypeBuilder<FadeToImage>& t);

  FadeToImage() : AlphaFader(false) {}

  /// The image it fades (set in the scene; none: nothing happens).
  Ref<UiImage> Image_;

  void SetAlpha(float aValue) override;

  void Start() override;

 private:
  float CurrentAlpha() override;
  void Remember();
  bool started_ = false;
};

}  // namespace hush
