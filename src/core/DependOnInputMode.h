#pragma once
// Keeps its object only in one control mode: at level start (after the game manager set up
// the controls) the object is switched off unless the interaction controller's mode matches.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class DependOnInputMode : public Behaviour {
  HUSH_COMPONENT(DependOnInputMode, Behaviour)
 public:
  static void Reflect(TypeBuilder<DependOnInputMode>& t);

  /// Control mode 0..5 in which the object stays active.
  int InputMode_ = 0;

  // Decided in the first Update: every Start of the level, the game manager's control set-up
  // included, has run by then, and nothing has been drawn yet.
  void Update() override;

 private:
  bool decided_ = false;
};

}  // namespace hush
