/*
 * Turns a sprite's size, flips and transform into a world matrix and box, and keeps the component
 * registered with the RenderSystem between OnEnable and OnDisable.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace hush {

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("size", &SpriteRenderer::size)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

Mat4 SpriteRenderer::quadMatrix() const {
  // A flip is a negative scale: size 2 x 1 with flipX gives (-2, 1, 1), so the corner at x -0.5
  // lands at 1.
  const Vec3 s(size.x * (flipX ? -1.0f : 1.0f), size.y * (flipY ? -1.0f : 1.0f), 1.0f);
  return transform().localToWorldMatrix() * glm::scale(Mat4(1.0f), s);
}

Bounds SpriteRenderer::bounds() const {
  const Mat4 m = quadMatrix();
  // Two opposite corners are not enough: turned 45 degrees about z, both can share one x, leaving
  // a box without width.
  Bounds b =
      Bounds::FromMinMax(Vec3(m * Vec4(-0.5f, -0.5f, 0, 1)), Vec3(m * Vec4(0.5f, 0.5f, 0, 1)));
  b.Encapsulate(Vec3(m * Vec4(-0.5f, 0.5f, 0, 1)));
  b.Encapsulate(Vec3(m * Vec4(0.5f, -0.5f, 0, 1)));
  return b;
}

void SpriteRenderer::OnEnable() {
  engine().System<RenderSystem>().Register(this);
}
void SpriteRenderer::OnDisable() {
  if (RenderSystem* rs = engine().FindSystem<RenderSystem>()) rs->Unregister(this);
}

}  // namespace hush
