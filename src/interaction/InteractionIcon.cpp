#include "interaction/InteractionIcon.h"

#include "interaction/Interactions.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

void InteractionIcon::Reflect(TypeBuilder<InteractionIcon>& t) {
  t.Field("_Icon", &InteractionIcon::Icon_)
      .Field("_Active", &InteractionIcon::Active_)
      .Field("_IconRenderer", &InteractionIcon::IconRenderer_)
      .Field("_OriginalIconColor", &InteractionIcon::OriginalIconColor_)
      .Field("_OriginalIconScale", &InteractionIcon::OriginalIconScale_);
  t.Method("Visible", &InteractionIcon::Visible)
      .Method("Transparent", &InteractionIcon::Transparent);
}

void InteractionIcon::Awake() {
  GameObject* icon = gameObject().Find("Icon");
  SpriteRenderer* sprite = icon ? icon->GetComponent<SpriteRenderer>() : nullptr;
  // Without the child or its sprite the whole icon is switched off, since later calls would have
  // nothing to draw.
  if (!icon || !sprite) {
    const GameObject* parent = gameObject().parent();
    log::Error("Icon & Text missing on: " + (parent ? parent->name() : std::string()) + "/" +
               gameObject().name());
    gameObject().SetActive(false);
    return;
  }
  Icon_ = icon;
  IconRenderer_ = sprite;
  OriginalIconScale_ = icon->transform().localScale();
  OriginalIconColor_ = sprite->color;
  Show(Active_);
}

// Switches the renderer alone; the object stays active, so its trigger can still report the
// player.
void InteractionIcon::Show(bool on) {
  if (SpriteRenderer* s = IconRenderer_.get()) s->SetEnabled(on);
}

void InteractionIcon::Visible() {
  if (SpriteRenderer* s = IconRenderer_.get()) s->color = Color(1, 1, 1, 1);
  // Scaled from the stored size, not the current one: repeated calls stay at 1.1 and do not reach
  // 1.21.
  if (GameObject* i = Icon_.get()) i->transform().SetLocalScale(OriginalIconScale_ * 1.1f);
}

void InteractionIcon::Transparent() {
  if (SpriteRenderer* s = IconRenderer_.get()) s->color = OriginalIconColor_;
  if (GameObject* i = Icon_.get()) i->transform().SetLocalScale(OriginalIconScale_);
}

bool InteractionIcon::HideInGaze() {
  if (!watchable_) return false;
  GameObject* player = engine().FindWithTag("Playr");
  const Interactions* interactions =
      player ? player->GetComponentInChildren<Interactions>(true) : nullptr;
  if (!interactions || interactions->InputMode != 2) return false;
  gameObject().SetActive(false);
  return true;
}

void InteractionIcon::LateUpdate() {
  // The control mode is set when the level starts, after the level's icons were made: it is
  // read once every Start has run.
  if (!modeChecked_) {
    modeChecked_ = true;
    if (HideInGaze()) return;
  }
  if (!Active_) return;
  GameObject* icon = Icon_.get();
  if (!icon) return;
  if (!camera_) camera_ = Camera::main(engine());
  // A sprite faces -z, towards a camera that looks along +z: turning it as the camera is turned
  // keeps it square to the view.
  if (Camera* c = camera_.get()) icon->transform().SetRotation(c->transform().rotation());
}

void InteractionIcon::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Playr") || Active_) return;
  if (HideInGaze()) return;
  Active_ = true;
  Show(true);
}

void InteractionIcon::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag("Playr") || !Active_) return;
  Active_ = false;
  Show(false);
}

}  // namespace hush
