#pragma once
// A view into the scene. The main camera is the enabled Camera on an object tagged
// "MainCamera". Cameras draw in order of `depth` into their `rect` of the screen.

#include <cstdint>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

/// What a camera clears before it draws (numbering as level data stores it).
enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// A ray in world space; `direction` has unit length.
struct ViewRay {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
  HUSH_COMPONENT(Camera, Behaviour)
 public:
  /// Vertical field of view, degrees; limit: 1..179.
  float fieldOfView = 60.0f;
  /// Distances in world units; limit: 0 < near < far.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  /// Half the view's height in world units when orthographic.
  float orthographicSize = 5.0f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0, 0, 0, 1};
  /// Bit per layer drawn; -1 (all bits) draws everything, 0 nothing.
  int32_t cullingMask = -1;
  /// Drawing order among cameras; higher draws later (on top).
  float depth = 0.0f;
  /// Part of the screen drawn into: x, y, width, height in 0..1 from the bottom-left.
  Vec4 rect{0, 0, 1, 1};

  static void Reflect(TypeBuilder<Camera>& t);

  /// The main camera of the engine, or null.
  static Camera* main(Engine& engine);

  /// Width / height used by the projection: set by SetAspect, else the pixel rect's.
  float aspect() const;
  /// Fixes the aspect ratio (stereo halves, tests); ResetAspect returns to the screen's.
  void SetAspect(float a) { aspectOverride_ = a; }
  void ResetAspect() { aspectOverride_ = 0; }
  /// Size of the camera's rect on the screen, pixels.
  int pixelWidth() const;
  int pixelHeight() const;

  /// View matrix (world to OpenGL eye space, which looks down -z).
  Mat4 viewMatrix() const;
  /// Projection with the current aspect ratio.
  Mat4 projectionMatrix() const { return ProjectionFor(aspect()); }
  Mat4 ProjectionFor(float aspectRatio) const;

  /// A ray from the camera through a viewport point (x, y in 0..1 from the bottom-left; z
  /// ignored). The focus ray uses (0.5, 0.5).
  ViewRay ViewportPointToRay(const Vec3& viewport) const;
  /// The same for a screen point in pixels (bottom-left origin).
  ViewRay ScreenPointToRay(const Vec3& screen) const;
  /// World point to viewport (x, y in 0..1; z: distance in front of the camera).
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  /// World point to screen pixels (z: distance in front of the camera).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  /// Viewport point (z: distance in front of the camera) to a world point.
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  /// True when this layer (0..31) is drawn.
  bool DrawsLayer(int layer) const {
    return (static_cast<uint32_t>(cullingMask) >> (layer & 31)) & 1u;
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ScreenSize(int& w, int& h) const;
  float aspectOverride_ = 0;
};

}  // namespace hush
