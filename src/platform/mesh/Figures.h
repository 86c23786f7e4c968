#pragma once
// The figures' parts, grown from curves with the mesh builders and known by name to the mesh
// library like the primitives, so templates write "mesh": "ghost_head". Each part is in the
// space of the template object that carries it (see docs/look.md for how figures are built).
//
//   ghost_body   torso, bodice, thin legs        (object "Body", 1.05 m above her feet)
//   ghost_hem    the torn skirt below the knees   ("Body/Hem", its top edge at the origin)
//   ghost_head   a long pale face, gaunt          ("Head", the skull's middle)
//   ghost_eyes   the two hollow sockets           (beside the head, same space)
//   ghost_mouth  the open mouth                   (same space)
//   ghost_hair   long strands over face and back  (same space)
//   ghost_arm    shoulder to long fingers, hanging along -y from the shoulder
//   zombie_torso, zombie_head, zombie_arm, zombie_leg: the zombie's parts, rotted

#include <memory>
#include <string_view>

#include "platform/mesh/MeshData.h"

namespace hush {

/// A new copy of the figure part `name`, or null when it is not one.
std::shared_ptr<MeshData> BuildFigurePart(std::string_view name);
/// True for the names listed above.
bool IsFigurePart(std::string_view name);

}  // namespace hush
