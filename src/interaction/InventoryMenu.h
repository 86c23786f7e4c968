#pragma once
// The inventory's view: it keeps the belt (its child "UI" backdrop and the Inventory below it)
// below the camera and facing the player's heading, and fades it in while the head tilts
// 34..51 degrees down with nothing in focus, within 30 degrees of the heading where the look
// down began; it fades out otherwise.

#include <vector>

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class Interactions;
class Inventory;
class MeshRenderer;

class InventoryMenu : public Behaviour {
  HUSH_COMPONENT(InventoryMenu, Behaviour)
 public:
  static void Reflect(TypeBuilder<InventoryMenu>& t);

  /// Head pitch (degrees, down positive) between which the belt shows, exclusive.
  static constexpr float kMinPitch = 34.0f, kMaxPitch = 51.0f;
  /// Half width of the yaw window, degrees.
  static constexpr float kYawWindow = 30.0f;

  /// The main camera's object.
  Ref<GameObject> Camera_;
  /// The backdrop: renderer of the child "UI".
  Ref<MeshRenderer> renderer_;
  Ref<Inventory> Inventory_;
  /// The interaction controller below the menu's parent.
  Ref<Interactions> interactions_;
  /// The belt is shown.
  bool fadeIN_ = false;
  /// A backdrop fade is running.
  bool _isFading = false;
  /// The yaw window (degrees, world) fixed when the look down began.
  float InvEulMinY_ = 0, InvEulMaxY_ = 0;
  /// The yaw window is fixed.
  bool calcInvEulY_ = false;
  /// Height of the camera above the menu at creation.
  float YHeadDistance_ = 0;

  /// Fades the backdrop in or out (0.5 s) and records the shown state.
  void FadeIn();
  void FadeOut();
  /// Sets the backdrop's alpha.
  void SetAlpha(float aValue);

  void Awake() override;
  void LateUpdate() override;

 private:
  void FadeTo(float alpha, bool shown);
  bool InWindow(float yaw) const;
  RoutineHandle FadeRoutine_;
  float heading_ = 0;                        // world yaw the menu faces
  std::vector<Ref<MeshRenderer>> backdrop_;  // what a fade writes (the backdrop alone)
};

}  // namespace hush
