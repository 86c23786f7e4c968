#pragma once
// The colour indicator of an electronic lock: its renderer glows in one colour when open and
// another when locked.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class MeshRenderer;

class Switch : public Behaviour {
  HUSH_COMPONENT(Switch, Behaviour)
 public:
  static void Reflect(TypeBuilder<Switch>& t);

  /// The lock is open.
  bool Open = false;
  /// Emission colours when open and when locked, RGBA 0..1.
  Color Open_color{0, 1, 0, 1};
  Color Close_color{1, 0, 0, 1};
  /// The object's renderer.
  Ref<MeshRenderer> curr_obj;

  void OpenLock();
  void Lock();

  void Awake() override;

 private:
  void Apply();
};

}  // namespace hush
