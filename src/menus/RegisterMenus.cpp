/*
 * Hands each menu component class to the registry it is given, one Register call per class, and
 * keeps no state of its own. A class added to this list needs both its include and its line in the
 * function. PageOpener, an engine system, and SaveSlotButtons, a set of static functions, are not
 * components and stay out.
 */
#include "menus/RegisterMenus.h"

#include "menus/AdService.h"
#include "menus/BrightnessPanel.h"
#include "menus/ControlsPanel.h"
#include "menus/FadeTo.h"
#include "menus/FadeToImage.h"
#include "menus/GDPRDialogue.h"
#include "menus/ImageFade.h"
#include "menus/MainMenu.h"
#include "menus/MenuNavigator.h"
#include "menus/OculusMainMenu.h"
#include "menus/ScreenFade.h"
#include "menus/SoundViewPanel.h"
#include "menus/TouchMenu.h"
#include "menus/UICompatibility.h"
#include "menus/VRPauseMenu.h"
#include "platform/reflect/TypeRegistry.h"

namespace hush {

void RegisterMenusTypes(TypeRegistry& r) {
  r.Register<FadeTo>();
  r.Register<FadeToImage>();
  r.Register<ImageFade>();
  r.Register<ScreenFade>();
  r.Register<UICompatibility>();
  r.Register<AdService>();
  r.Register<GDPRDialogue>();
  r.Register<MenuNavigator>();
  r.Register<MainMenu>();
  r.Register<TouchMenu>();
  r.Register<OculusMainMenu>();
  r.Register<VRPauseMenu>();
  r.Register<ControlsPanel>();
  r.Register<BrightnessPanel>();
  r.Register<SoundViewPanel>();
}

}  // namespace hush
