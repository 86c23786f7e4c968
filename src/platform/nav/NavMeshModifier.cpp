/*
 * Registers the modifier's four fields by name for reflection; NavMeshSurface reads them while
 * collecting geometry and picks the nearest one that applies.
 */
#include "platform/nav/NavMeshModifier.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void NavMeshModifier::Reflect(TypeBuilder<NavMeshModifier>& t) {
  t.Field("overrideArea", &NavMeshModifier::overrideArea)
      .Field("area", &NavMeshModifier::area)
      .Field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild)
      .Field("applyToChildren", &NavMeshModifier::applyToChildren);
}

}  // namespace hush
