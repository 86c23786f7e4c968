#pragma once
// A noise maker: an object that, when told, calls the ghost to where it is (an item dropped
// from the hand, a level script's bang).

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class Ghost;

class TriggerGhost : public Behaviour {
  HUSH_COMPONENT(TriggerGhost, Behaviour)
 public:
  static void Reflect(TypeBuilder<TriggerGhost>& t);

  /// The ghost of the level (object tagged "Ghost"), or null.
  Ref<Ghost> _ghost;

  /// Calls the ghost to this object's position; nothing without a ghost.
  void TriggerGhostPosition();

  void Awake() override;
  void Start() override;

 private:
  void FindGhost();
};

}  // namespace hush
