/*
 * Passes the player's component types to a TypeRegistry, with one Register call for each type.
 * Nothing is kept here: the registry belongs to the caller and is only borrowed for the call. The
 * header merely forward-declares TypeRegistry, so callers don't pull in the component headers
 * included below.
 */
#include "player/RegisterPlayer.h"

#include "platform/reflect/TypeRegistry.h"
#include "player/Controller.h"
#include "player/ControllerMovement.h"
#include "player/DesktopTouchInput.h"
#include "player/EditorMouseLook.h"
#include "player/Eyes.h"
#include "player/Flashlight.h"
#include "player/Footsteps.h"
#include "player/Gamepad.h"
#include "player/HeadTracking.h"
#include "player/MainCamera.h"
#include "player/MobilePostProcessing.h"
#include "player/OculusGamepadCheck.h"
#include "player/OculusMovement.h"
#include "player/Player.h"
#include "player/PostProcessVolumeSwitch.h"
#include "player/PushRigidbodys.h"
#include "player/RBCharacterController.h"
#include "player/Shoulder.h"
#include "player/TouchControls.h"
#include "player/TouchMovement.h"
#include "player/VRMovement.h"

namespace hush {

// Register is instantiated with the component class itself, so a new type needs both its header
// among the includes and a line in this list.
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
  r.Register<MobilePostProcessing>();
  r.Register<MainCamera>();
  r.Register<Eyes>();
  r.Register<PostProcessVolumeSwitch>();
  r.Register<Footsteps>();
  r.Register<Flashlight>();
}

}  // namespace hush
