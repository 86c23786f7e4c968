/*
 * Shows and hides renderers as colliders cross a trigger sphere: Awake sizes the sphere from the
 * main camera, then the enter and exit handlers both go through Switch, which differs only in the
 * flag it gets.
 */
#include "world/SphereOcclusion.h"

#include "platform/physics/SphereCollider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

void SphereOcclusion::Reflect(TypeBuilder<SphereOcclusion>& t) {
  t.Field("_col", &SphereOcclusion::col_);
}

void SphereOcclusion::Awake() {
  col_ = GetComponent<SphereCollider>();
  if (!col_) return;
  GameObject* cam = engine().FindWithTag("MainCamera");
  // With no tagged object, or no Camera on it, the radius stays as it was and the collider still
  // becomes a trigger.
  if (Camera* camera = cam ? cam->GetComponent<Camera>() : nullptr)
    col_->SetRadius(camera->farClipPlane);
  col_->SetIsTrigger(true);
}

void SphereOcclusion::Switch(Collider& other, bool on) {
  GameObject& o = other.gameObject();
  if (o.layer() == 2) return;
  MeshRenderer* mesh = o.GetComponent<MeshRenderer>();
  SpriteRenderer* sprite = o.GetComponent<SpriteRenderer>();
  // A renderer on the object itself settles the matter; children are switched only when it has
  // neither kind.
  if (mesh || sprite) {
    if (mesh) mesh->SetEnabled(on);
    if (sprite) sprite->SetEnabled(on);
  } else if (o.CompareTag("Interactable")) {
    for (MeshRenderer* child : o.GetComponentsInChildren<MeshRenderer>(true)) child->SetEnabled(on);
    for (SpriteRenderer* child : o.GetComponentsInChildren<SpriteRenderer>(true))
      child->SetEnabled(on);
  }
}

void SphereOcclusion::OnTriggerEnter(Collider& other) {
  Switch(other, true);
}

void SphereOcclusion::OnTriggerExit(Collider& other) {
  Switch(other, false);
}

}  // namespace hush
