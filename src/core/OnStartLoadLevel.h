#pragma once
// Moves on to another scene as soon as its own scene starts (a splash or hand-over scene).

#include <string>

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class OnStartLoadLevel : public Behaviour {
  HUSH_COMPONENT(OnStartLoadLevel, Behaviour)
 public:
  static void Reflect(TypeBuilder<OnStartLoadLevel>& t);

  /// The scene to load (single mode).
  std::string LevelName_;

  void Start() override;
};

}  // namespace hush
