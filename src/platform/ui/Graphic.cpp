/*
 * Exposes the tint and the pointer switch to reflection by name.
 */
#include "platform/ui/Graphic.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace hush
