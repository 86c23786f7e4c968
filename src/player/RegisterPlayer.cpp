#include "player/RegisterPlayer.h"

#include "platform/reflect/TypeRegistry.h"
#include "player/EditorMouseLook.h"
#include "player/Player.h"
#include "player/PushRigidbodys.h"
#include "player/RBCharacterController.h"

namespace hush {

void RegisterPlayerTypes(TypeRegistry& r) {
  r.Register<Player>();
  r.Register<RBCharacterController>();
  r.Register<PushRigidbodys>();
  r.Register<EditorMouseLook>();
}

}  // namespace hush
