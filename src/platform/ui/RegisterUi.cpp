/*
 * Adds the canvas component types to the given registry, one call for each concrete type. The
 * shared bases Graphic and UiInteractive get no call of their own here.
 */
#include "platform/ui/RegisterUi.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchJoystick.h"
#include "platform/ui/TouchPad.h"
#include "platform/ui/UiImage.h"

namespace hush {

void RegisterUiTypes(TypeRegistry& r) {
  r.Register<Canvas>();
  r.Register<RectTransform>();
  r.Register<UiImage>();
  r.Register<Text>();
  r.Register<Button>();
  r.Register<Slider>();
  r.Register<TouchJoystick>();
  r.Register<TouchPad>();
  r.Register<TouchButton>();
}

}  // namespace hush
