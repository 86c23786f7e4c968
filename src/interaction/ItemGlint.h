#pragma once
// Makes an item that can be taken catch the light while it lies within the player's reach: a
// faint warm pulse on the emission of its renderers, so that a new player sees what is there to
// take without a new light. A taken item stays plain in the hand; on the belt, while the tray
// shows, it is lifted steadily out of the dark so the tray reads.

#include <vector>

#include "platform/base/Math.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class Interactions;
class MeshRenderer;
class InventoryMenu;

class ItemGlint : public Behaviour {
  HUSH_COMPONENT(ItemGlint, Behaviour)
 public:
  static void Reflect(TypeBuilder<ItemGlint>& t);

  /// Emission added at the top of a pulse (faint: the item reads as lit, never as a lamp).
  Color glint{0.09f, 0.08f, 0.06f, 0};
  /// Seconds of one pulse (slow: far below three flashes a second).
  float period = 1.8f;
  /// Metres from the eyes within which it glints; 0 takes the interaction reach.
  float reach = 0.0f;
  /// Share of its own colour it gives off on the open belt.
  float trayLift = 0.35f;

  /// The item lies within reach and is not held: it glints.
  bool glinting() const { return glinting_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Apply(float amount, float lift = 0);
  bool OnOpenTray() const;
  std::vector<Ref<MeshRenderer>> renderers_;
  std::vector<Color> base_;
  Ref<Interactions> interactions_;
  Ref<InventoryMenu> menu_;
  bool glinting_ = false, lifted_ = false, searched_ = false;
};

}  // namespace hush
