/*
 * Builds a camera's view and projection matrices and converts points between world, viewport and
 * screen pixels. Cameras register with the RenderSystem while enabled, and the main camera is
 * asked for there. Unless overridden, the aspect ratio follows the display size and rect, so
 * results change with the window. The projection and the viewport rays clamp the field of view
 * alike; change both together or picking drifts from the picture.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/Engine.h"

namespace hush {

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("rect", &Camera::rect)
      .Method("ResetAspect", &Camera::ResetAspect);
}

Camera* Camera::main(Engine& engine) {
  RenderSystem* rs = engine.FindSystem<RenderSystem>();
  return rs ? rs->mainCamera() : nullptr;
}

void Camera::OnEnable() {
  engine().System<RenderSystem>().Register(this);
}
void Camera::OnDisable() {
  // Tolerates a missing RenderSystem, unlike OnEnable, which needs one.
  if (RenderSystem* rs = engine().FindSystem<RenderSystem>()) rs->Unregister(this);
}

void Camera::ScreenSize(int& w, int& h) const {
  DisplaySettings& d = engine().System<DisplaySettings>();
  // Callers divide by these sizes, so an empty display counts as one pixel.
  w = d.width() > 0 ? d.width() : 1;
  h = d.height() > 0 ? d.height() : 1;
}

int Camera::pixelWidth() const {
  int w, h;
  ScreenSize(w, h);
  // A 1920 pixel wide screen with rect.z 0.5 gives 960. The minimum of 1 keeps aspect() from
  // dividing by zero.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * rect.z)));
}

int Camera::pixelHeight() const {
  int w, h;
  ScreenSize(w, h);
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * rect.w)));
}

float Camera::aspect() const {
  if (aspectOverride_ > 0) return aspectOverride_;
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // World is left-handed (z forward); GL eye space looks down -z, so mirror z.
  const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // Scale is left out, so scaling the object does not change the view. For an unrotated camera at
  // the origin, (0, 0, 5) becomes eye z -5.
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::ProjectionFor(float a) const {
  // Keeps 0 < n < f whatever was authored, since equal planes would divide by zero in the
  // projection.
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    // Size 5 with aspect 2 shows x from -10 to 10 and y from -5 to 5.
    const float h = orthographicSize;
    return glm::ortho(-h * a, h * a, -h, h, n, f);
  }
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), a, n, f);
}

ViewRay Camera::ViewportPointToRay(const Vec3& vp) const {
  const Transform& t = transform();
  const float x = vp.x * 2.0f - 1.0f, y = vp.y * 2.0f - 1.0f;
  ViewRay r;
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    r.origin = t.position() + t.right() * (x * w) + t.up() * (y * h) + t.forward() * nearClipPlane;
    r.direction = t.forward();
    return r;
  }
  // Half the view's height at distance 1. With 90 degrees it is 1, so at aspect 2 the viewport
  // point (1, 0.5) gives the local direction (2, 0, 1).
  const float th = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const Vec3 local(x * th * aspect(), y * th, 1.0f);
  r.direction = glm::normalize(t.rotation() * local);
  // Rays start on the near plane, as the view does.
  r.origin = t.position() + r.direction * (nearClipPlane / glm::length(local));
  return r;
}

ViewRay Camera::ScreenPointToRay(const Vec3& s) const {
  int w, h;
  ScreenSize(w, h);
  // Undoes the rect: on a 1000 pixel wide screen with rect x 0.5 and width 0.5, pixel 750 gives
  // (0.75 - 0.5) / 0.5 = 0.5.
  const float vx = (s.x / static_cast<float>(w) - rect.x) / std::max(rect.z, 1e-6f);
  const float vy = (s.y / static_cast<float>(h) - rect.y) / std::max(rect.w, 1e-6f);
  return ViewportPointToRay(Vec3(vx, vy, 0));
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec4 eye = viewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix() * eye;
  // Avoids dividing by zero for points level with the camera. In perspective, points behind it
  // have negative w and come out mirrored, so check that z is positive before using x and y.
  const float w = std::fabs(clip.w) > 1e-7f ? clip.w : 1e-7f;
  return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  int w, h;
  ScreenSize(w, h);
  const Vec3 v = WorldToViewportPoint(world);
  return Vec3((rect.x + v.x * rect.z) * static_cast<float>(w),
              (rect.y + v.y * rect.w) * static_cast<float>(h), v.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
  const ViewRay r = ViewportPointToRay(Vec3(vp.x, vp.y, 0));
  // Cosine between ray and view axis. Dividing the depth by it gives the distance along the ray,
  // from which the stretch before the ray's origin is subtracted. At the centre, depth 10 with
  // near plane 0.3 gives d = 9.7.
  const float along = glm::dot(r.direction, transform().forward());
  const float d =
      orthographic ? vp.z - nearClipPlane
                   : vp.z / std::max(along, 1e-6f) - glm::length(r.origin - transform().position());
  return r.GetPoint(d);
}

}  // namespace hush
