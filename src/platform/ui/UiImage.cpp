/*
 * Exposes the sprite and its fill fraction to reflection by name.
 */
#include "platform/ui/UiImage.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void UiImage::Reflect(TypeBuilder<UiImage>& t) {
  t.Field("sprite", &UiImage::sprite).Field("fillAmount", &UiImage::fillAmount);
}

}  // namespace hush
