/*
 * Gives a text its reflected fields and hands its picture's texture back to the renderer on
 * destruction.
 */
#include "platform/ui/Text.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace hush {

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap);
}

void Text::OnDestroy() {
  // Zero means that no picture has been made yet.
  if (texture_ == 0) return;
  if (RenderSystem* rs = engine().FindSystem<RenderSystem>()) rs->ReleaseDynamicTexture(texture_);
  texture_ = 0;
}

}  // namespace hush
