#pragma once
// Fades the alpha of the sprite on its own object (map symbols, the main menu's "MapStart"
// picture) between `minAlpha` and `maxAlpha`; only the newest fade runs.

#include "menus/AlphaFader.h"
#include "platform/scene/Object.h"
#include "roles/SpriteFadeRole.h"

namespace hush {

class SpriteRenderer;
template <typename T>
class TypeBuilder;

class FadeTo : public AlphaFader, public SpriteFadeRole {
  HUSH_COMPONENT(FadeTo, AlphaFader)
 public:
  static void Reflect(TypeBuilder<FadeTo>& t);

  FadeTo() : AlphaFader(true) {}

  /// The sprite on this object, found at creation.
  Ref<SpriteRenderer> spriteRen;
  bool fadeInOnStart_ = false;
  bool fadeOutOnStart_ = false;

  void setMaxAlpha() override { AlphaFader::setMaxAlpha(); }
  void SetAlpha(float aValue) override;

  void Awake() override;

 private:
  float CurrentAlpha() override;
};

}  // namespace hush
