/*
 * Switches an object's renderers on and off together by a count of overlapping volumes. UpdateCol
 * moves the count by one, and UpdateVisibility acts only when the count and Visible_ disagree, so
 * a second or third volume costs no renderer calls. Start fills the lists that Show and Hide work
 * through; a switch made earlier may miss renderers, which is why Start applies the state again.
 */
#include "world/OcclusionObject.h"

#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace hush {

void OcclusionObject::Reflect(TypeBuilder<OcclusionObject>& t) {
  t.Field("_rens", &OcclusionObject::rens_)
      .Field("_sprites", &OcclusionObject::sprites_)
      .Field("_cols", &OcclusionObject::cols_)
      .Field("_colInSight", &OcclusionObject::colInSight_)
      .Field("_Visible", &OcclusionObject::Visible_);
  t.Method("Show", &OcclusionObject::Show)
      .Method("Hide", &OcclusionObject::Hide)
      .Method("UpdateVisibility", &OcclusionObject::UpdateVisibility)
      .Method("UpdateCol", &OcclusionObject::UpdateCol);
}

void OcclusionObject::Start() {
  rens_.clear();
  sprites_.clear();
  cols_.clear();
  for (MeshRenderer* r : GetComponents<MeshRenderer>()) rens_.emplace_back(r);
  for (SpriteRenderer* r : GetComponents<SpriteRenderer>()) sprites_.emplace_back(r);
  for (Collider* c : GetComponents<Collider>()) cols_.emplace_back(c);
  // A volume may already have reported an overlap before this start.
  if (colInSight_ > 0) {
    Show();
  } else {
    Hide();
  }
}

void OcclusionObject::Show() {
  SetRenderers(true);
}

void OcclusionObject::Hide() {
  SetRenderers(false);
}

void OcclusionObject::SetRenderers(bool on) {
  for (const Ref<MeshRenderer>& r : rens_) {
    if (r) r->SetEnabled(on);
  }
  for (const Ref<SpriteRenderer>& r : sprites_) {
    if (r) r->SetEnabled(on);
  }
  Visible_ = on;
}

void OcclusionObject::UpdateVisibility() {
  if (colInSight_ > 0 && !Visible_) {
    Show();
  } else if (colInSight_ <= 0 && Visible_) {
    Hide();
  }
}

void OcclusionObject::UpdateCol(bool add_) {
  // Enters and exits must come in pairs: counts of 0, 1, 2, 1 keep the object shown, and the
  // return to 0 hides it.
  colInSight_ += add_ ? 1 : -1;
  UpdateVisibility();
}

}  // namespace hush
