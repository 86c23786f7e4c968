/*
 * Switches an object's mesh renderers from a count of overlapping volumes. UpdateCol moves the
 * count, and UpdateVisibility calls Show or Hide when the count and the current state disagree, so
 * further contacts cost nothing.
 */
#include "world/OcclusionObject.h"

#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace hush {

void OcclusionObject::Reflect(TypeBuilder<OcclusionObject>& t) {
  t.Field("_rens", &OcclusionObject::rens_)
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
  cols_.clear();
  for (MeshRenderer* r : GetComponents<MeshRenderer>()) rens_.emplace_back(r);
  for (Collider* c : GetComponents<Collider>()) cols_.emplace_back(c);
  // A volume may already have reported an overlap before this start.
  if (colInSight_ > 0) {
    Show();
  } else {
    // Called directly: Visible_ starts false while the renderers may be on, and UpdateVisibility
    // would then leave them on.
    Hide();
  }
}

void OcclusionObject::Show() {
  for (const Ref<MeshRenderer>& r : rens_) {
    if (r) r->SetEnabled(true);
  }
  Visible_ = true;
}

void OcclusionObject::Hide() {
  for (const Ref<MeshRenderer>& r : rens_) {
    if (r) r->SetEnabled(false);
  }
  Visible_ = false;
}

void OcclusionObject::UpdateVisibility() {
  if (colInSight_ > 0 && !Visible_) {
    Show();
  } else if (colInSight_ <= 0 && Visible_) {
    Hide();
  }
}

void OcclusionObject::UpdateCol(bool add_) {
  // With two volumes the count goes 1, 2, then 1 as one leaves, which keeps the object shown, and
  // 0 hides it.
  colInSight_ += add_ ? 1 : -1;
  UpdateVisibility();
}

}  // namespace hush
