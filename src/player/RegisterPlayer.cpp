#include "player/RegisterPlayer.h"

#include "platform/reflect/TypeRegistry.h"
#include "player/Controller.h"
#include "player/ControllerMovement.h"
#include "player/DesktopTouchInput.h"
#include "player/EditorMouseLook.h"
#include "player/Gamepad.h"
#include "player/HeadTracking.h"
#include "player/OculusGamepadCheck.h"
#include "player/OculusMovement.h"
#include "player/Player.h"
#include "player/PushRigidbodys.h"
#include "player/RBCharacterController.h"
#include "player/Shoulder.h"
#include "player/TouchControls.h"
#include "player/TouchMovement.h"
#include "player/VRMovement.h"

namespace hush {

void RegisterPlayerTypes(TypeRegistry& r) {
  r.Register<Player>();
  r.Register<RBCharacterController>();
  r.Register<PushRigidbodys>();
  r.Register<EditorMouseLook>();
  r.Register<ControllerMovement>();
  r.Register<TouchMovement>();
  r.Register<TouchControls>();
  r.Register<DesktopTouchInput>();
  r.Register<Gamepad>();
  r.Register<Controller>();
  r.Register<VRMovement>();
  r.Register<OculusMovement>();
  r.Register<OculusGamepadCheck>();
  r.Register<Shoulder>();
  r.Register<HeadTracking>();
}

}  // namespace hush
