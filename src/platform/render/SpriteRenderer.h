#pragma once
// A picture in the world: a quad of `size` world units in the object's xy plane, facing -z
// (towards a camera looking along +z), unlit and blended. Map symbols, icons, the reticle.

#include <string>

#include "platform/base/Math.h"
#include "platform/mesh/Bounds.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

class SpriteRenderer : public Behaviour {
  HUSH_COMPONENT(SpriteRenderer, Behaviour)
 public:
  /// Picture name: "generated:NAME" or a PNG path relative to content/.
  std::string sprite;
  /// Tint and opacity ("the sprite's colour").
  Color color{1, 1, 1, 1};
  /// Width and height in world units (before the object's scale).
  Vec2 size{1, 1};
  bool flipX = false;
  bool flipY = false;
  /// Among sprites at the same distance, higher draws on top.
  int sortingOrder = 0;

  static void Reflect(TypeBuilder<SpriteRenderer>& t);

  /// World box around the quad.
  Bounds bounds() const;
  /// Local-to-world matrix of the quad (size and flips included).
  Mat4 quadMatrix() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hush
