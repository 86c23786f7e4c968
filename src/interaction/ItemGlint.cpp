/*
 * Sets the emission of an item's renderers every frame from one of three looks: a pulse while the
 * eyes are in reach, a steady lift on the open belt, or the plain look it started with. Update
 * chooses the look and Apply writes it, working from the emissions cached in Awake, so repeated
 * writes don't add up. The flags for the last look let a plain item go unwritten.
 */
#include "interaction/ItemGlint.h"

#include <cmath>

#include "interaction/Interactions.h"
#include "interaction/InventoryMenu.h"
#include "interaction/objItemInventory.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "player/Player.h"

namespace hush {

void ItemGlint::Reflect(TypeBuilder<ItemGlint>& t) {
  t.Field("glint", &ItemGlint::glint)
      .Field("period", &ItemGlint::period)
      .Field("reach", &ItemGlint::reach)
      .Field("trayLift", &ItemGlint::trayLift)
      .Field("glinting", &ItemGlint::glinting_);
}

void ItemGlint::Awake() {
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
    renderers_.emplace_back(r);
    base_.push_back(r->material.emission);
  }
}

void ItemGlint::Update() {
  // Looked up once (the scene is searched whole): a level without a belt stays without one.
  if (!searched_) {
    interactions_ = engine().FindObjectOfType<Interactions>();
    menu_ = engine().FindObjectOfType<InventoryMenu>();
    searched_ = true;
  }
  const Interactions* in = interactions_.get();
  bool near = false;
  // An item anywhere below a Player counts as taken and does not pulse, however close it is to the
  // camera.
  if (in && in->cam && !gameObject().GetComponentInParent<Player>(true)) {
    const float within = reach > 0 ? reach : in->interactionDistance_;
    near = glm::length(transform().position() - in->cam->transform().position()) <= within;
  }
  if (!near) {
    const bool lift = OnOpenTray();
    // The flags still hold the previous frame's look here, so one last Apply restores the base
    // emission after a pulse or lift ends; later plain frames write nothing.
    if (glinting_ || lift || lifted_) Apply(0, lift ? trayLift : 0.0f);
    glinting_ = false;
    lifted_ = lift;
    return;
  }
  glinting_ = true;
  // The floor of 0.1 keeps a zero or negative period from breaking the division. With period 1.8,
  // time 0.9 gives phase 0.5, cosine -1 and the full amount 1; at 1.8 it is back to 0.
  const double phase = engine().clock().time() / std::max(0.1f, period);
  Apply(0.5f - 0.5f * static_cast<float>(std::cos(phase * 2.0 * M_PI)));
}

bool ItemGlint::OnOpenTray() const {
  const objItemInventory* item = GetComponent<objItemInventory>();
  if (!item || !item->_inInventory) return false;
  const InventoryMenu* menu = menu_.get();
  return menu && menu->fadeIN_;
}

void ItemGlint::OnDisable() {
  if (glinting_ || lifted_) Apply(0);
  glinting_ = lifted_ = false;
}

// base_ and renderers_ share an index, so a renderer that has gone is skipped rather than removed.
// The sum also touches the fourth component, which is therefore put back from the base.
void ItemGlint::Apply(float amount, float lift) {
  for (size_t i = 0; i < renderers_.size(); ++i) {
    if (MeshRenderer* r = renderers_[i].get()) {
      Color e = base_[i] + glint * amount + r->material.color * lift;
      e.w = base_[i].w;
      r->material.emission = e;
    }
  }
}

}  // namespace hush
