#pragma once
// The moves and fades the hand items and the belt items share: a local pose eased over a
// fixed time, and an alpha fade of their renderers.

#include <span>

#include "platform/base/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"

namespace hush {

class Clock;
class MeshRenderer;
class SpriteRenderer;
class Transform;

/// Spherical interpolation of positions by `t` (clamped to 0..1): directions turn, lengths
/// blend. A zero end, or ends pointing opposite ways (no one arc between them), blend linearly.
Vec3 SlerpVector(const Vec3& a, const Vec3& b, float t);

/// Eases `tr` from its local pose to `position`, Euler angles `euler` (degrees) and `scale`
/// over `seconds`. Time advances by the physics step per frame, so a slow frame does not skip
/// the move. Position and scale blend linearly, rotation by linear quaternion interpolation;
/// the exact target pose is set at the end. `busy` is true while it runs.
Routine MoveItemLocal(Transform& tr, Vec3 position, Vec3 euler, Vec3 scale, float seconds,
                      const Clock& clock, bool& busy);

/// Seconds an item (or the inventory's backdrop) takes to fade in or out.
inline constexpr float kItemFadeTime = 0.5f;

/// Fades the alpha of every renderer in `meshes` and `sprites` to `target` (0..1) over about
/// `seconds`, starting from the first mesh renderer's alpha (else the first sprite's). Ends,
/// with `busy` false, once the alpha is within 0.01 of `target`.
Routine FadeItemAlpha(std::span<const Ref<MeshRenderer>> meshes,
                      std::span<const Ref<SpriteRenderer>> sprites, float target, float seconds,
                      const Clock& clock, bool& busy);

/// Sets the alpha of every renderer in `meshes` and `sprites`.
void SetItemAlpha(std::span<const Ref<MeshRenderer>> meshes,
                  std::span<const Ref<SpriteRenderer>> sprites, float alpha);

}  // namespace hush
