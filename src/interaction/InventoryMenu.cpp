/*
 * Shows the inventory when the player looks down and hides it when the view leaves that range,
 * turns away or something comes into focus. LateUpdate keeps the menu below the camera, fixes a
 * yaw window when the look down begins, and fades the backdrop and the items together. The menu's
 * heading holds still while a window is set or a fade runs.
 */
#include "interaction/InventoryMenu.h"

#include <cmath>

#include "interaction/Interactions.h"
#include "interaction/Inventory.h"
#include "interaction/ItemMotion.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

void InventoryMenu::Reflect(TypeBuilder<InventoryMenu>& t) {
  t.Field("_Camera", &InventoryMenu::Camera_)
      .Field("_renderer", &InventoryMenu::renderer_)
      .Field("_Inventory", &InventoryMenu::Inventory_)
      .Field("_interactions", &InventoryMenu::interactions_)
      .Field("_fadeIN", &InventoryMenu::fadeIN_)
      .Field("_isFading", &InventoryMenu::_isFading)
      .Field("_InvEulMinY", &InventoryMenu::InvEulMinY_)
      .Field("_InvEulMaxY", &InventoryMenu::InvEulMaxY_)
      .Field("_calcInvEulY", &InventoryMenu::calcInvEulY_)
      .Field("_YHeadDistance", &InventoryMenu::YHeadDistance_);
  t.Method("FadeIn", &InventoryMenu::FadeIn)
      .Method("FadeOut", &InventoryMenu::FadeOut)
      .Method("SetAlpha", &InventoryMenu::SetAlpha);
}

void InventoryMenu::Awake() {
  if (Camera* cam = Camera::main(engine())) Camera_ = &cam->gameObject();
  // The height gap at start is kept: LateUpdate subtracts it from the camera's height.
  if (GameObject* cam = Camera_.get())
    YHeadDistance_ = cam->transform().position().y - transform().position().y;
  if (GameObject* ui = gameObject().Find("UI")) renderer_ = ui->GetComponent<MeshRenderer>();
  Inventory_ = GetComponentInChildren<Inventory>(true);
  if (GameObject* parent = gameObject().parent())
    interactions_ = parent->GetComponentInChildren<Interactions>(true);
  heading_ = transform().eulerAngles().y;
  SetAlpha(0.0f);
}

// The limits are not wrapped to 0..360: 330..370 has its centre at 350 and a half-width of 20, so
// yaw 5 is 15 off and inside. Wrapping 370 to 10 would make the width negative and nothing would
// match.
bool InventoryMenu::InWindow(float yaw) const {
  // Compared as angles, so a window across north (350..20) works as any other.
  const float centre = 0.5f * (InvEulMinY_ + InvEulMaxY_);
  return std::abs(DeltaAngle(yaw, centre)) < 0.5f * (InvEulMaxY_ - InvEulMinY_);
}

void InventoryMenu::LateUpdate() {
  GameObject* cam = Camera_.get();
  if (!cam) return;
  const Transform& camTr = cam->transform();
  const Vec3 euler = camTr.eulerAngles();
  float pitch = euler.x;
  // Maps 350 to -10, so a slight upward tilt does not compare as a large downward one.
  if (pitch > 180.0f) pitch -= 360.0f;
  const float yaw = euler.y;
  const bool lookingDown = pitch > kMinPitch && pitch < kMaxPitch;
  // Read before the window is set below, so the row can appear no earlier than the second frame of
  // looking down.
  const bool inWindow = calcInvEulY_ && InWindow(yaw);
  if (!lookingDown) calcInvEulY_ = false;

  const Interactions* interactions = interactions_.get();
  const bool focus = interactions && interactions->IsObjectInFocus();
  Inventory* inv = Inventory_.get();
  if (!fadeIN_) {
    if (lookingDown && !calcInvEulY_) {
      InvEulMinY_ = heading_ - kYawWindow;
      InvEulMaxY_ = heading_ + kYawWindow;
      calcInvEulY_ = true;
    }
    if (lookingDown && inWindow && !focus && inv && inv->HasAnyItems()) {
      FadeIn();
      inv->FadeInItems();
    }
    if (!_isFading && !calcInvEulY_) heading_ = yaw;
  } else if (!(lookingDown && inWindow) || focus) {
    FadeOut();
    if (inv) inv->FadeOutItems();
  }
  transform().SetPositionAndRotation(camTr.position() - Vec3(0, YHeadDistance_, 0),
                                     QuatFromEuler(Vec3(0, heading_, 0)));
}

void InventoryMenu::SetAlpha(float aValue) {
  if (MeshRenderer* r = renderer_.get()) r->material.color.w = aValue;
}

void InventoryMenu::FadeTo(float alpha, bool shown) {
  // Two fades at once would both write the alpha, so the running one is stopped first.
  StopRoutine(FadeRoutine_);
  fadeIN_ = shown;
  // Without a backdrop no fade runs, and a flag left set would keep LateUpdate from updating the
  // heading.
  if (!renderer_) {
    _isFading = false;
    return;
  }
  _isFading = true;
  backdrop_.assign(1, renderer_);
  FadeRoutine_ =
      StartRoutine(FadeItemAlpha(backdrop_, {}, alpha, kItemFadeTime, engine().clock(), _isFading));
}

void InventoryMenu::FadeIn() {
  FadeTo(1.0f, true);
}

void InventoryMenu::FadeOut() {
  FadeTo(0.0f, false);
}

}  // namespace hush
