#pragma once
// The floating icon above an interactable: a sprite (child "Icon") that shows while the
// player is inside the icon's trigger, faces the camera, and lights up while its object is in
// focus.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class Camera;
class Collider;
class SpriteRenderer;

class InteractionIcon : public Behaviour {
  HUSH_COMPONENT(InteractionIcon, Behaviour)
 public:
  static void Reflect(TypeBuilder<InteractionIcon>& t);

  /// Child "Icon", the sprite.
  Ref<GameObject> Icon_;
  /// The player is near: the sprite shows.
  bool Active_ = false;
  /// The sprite's renderer.
  Ref<SpriteRenderer> IconRenderer_;
  /// The sprite's colour and local scale at creation.
  Color OriginalIconColor_{1, 1, 1, 1};
  Vec3 OriginalIconScale_{1, 1, 1};

  /// In focus: white and 1.1 times as large.
  void Visible();
  /// Back to the colour and size it was made with.
  void Transparent();
  /// The icon belongs to a watchable object, which gaze cannot act on: in gaze mode it goes.
  void MarkWatchable() { watchable_ = true; }

  void Awake() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Show(bool on);
  // Gaze mode and a watchable object: the icon is switched off (true once it is).
  bool HideInGaze();
  Ref<Camera> camera_;
  bool watchable_ = false, modeChecked_ = false;
};

}  // namespace hush
