/*
 * Hands the concrete light effects to the type registry in one call. The registry belongs to the
 * caller, and nothing is kept here between calls.
 */
#include "lights/RegisterLights.h"

#include "lights/Blink.h"
#include "lights/BlinkBehavior.h"
#include "lights/Blinking_light.h"
#include "lights/CalmEmergency.h"
#include "lights/Candle.h"
#include "lights/DualColor.h"
#include "lights/DualColorSimple.h"
#include "lights/Fire.h"
#include "lights/FireBehavior.h"
#include "lights/Flicker.h"
#include "lights/FlickerBehavior.h"
#include "lights/HorrorFlicker.h"
#include "lights/IntenseEmergency.h"
#include "lights/MoveBetween.h"
#include "lights/MoveOneWay.h"
#include "lights/PoliceBehavior.h"
#include "lights/QT_LightBlink.h"
#include "lights/Thunder.h"
#include "lights/ThunderWindow.h"
#include "lights/Torch.h"
#include "lights/VolatileFire.h"
#include "platform/reflect/TypeRegistry.h"

namespace hush {

// Each effect needs both its include above and its line here. Shared bases are not listed:
// MoveBetween is registered but Lerping is not, and VolatileFire is but CyclingFire is not.
void RegisterLightsTypes(TypeRegistry& r) {
  r.Register<Candle>();
  r.Register<Torch>();
  r.Register<CalmEmergency>();
  r.Register<IntenseEmergency>();
  r.Register<Fire>();
  r.Register<VolatileFire>();
  r.Register<Flicker>();
  r.Register<HorrorFlicker>();
  r.Register<FlickerBehavior>();
  r.Register<Blink>();
  r.Register<BlinkBehavior>();
  r.Register<PoliceBehavior>();
  r.Register<FireBehavior>();
  r.Register<Thunder>();
  r.Register<ThunderWindow>();
  r.Register<DualColor>();
  r.Register<DualColorSimple>();
  r.Register<MoveBetween>();
  r.Register<MoveOneWay>();
  r.Register<Blinking_light>();
  // Derives from Behaviour, not LightBehavior, so sharing that base is no condition for being in
  // this list.
  r.Register<QT_LightBlink>();
}

}  // namespace hush
