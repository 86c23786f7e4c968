/*
 * Calls the registration function of each module in this build on one type registry. The
 * preprocessor settles the choice twice over: the first half of the code turns build flags and
 * header presence into one macro per module, and the second half tests only those macros. A module
 * that is absent therefore leaves neither an include nor a call behind.
 */
#include "app/Modules.h"

#include "platform/reflect/TypeRegistry.h"

// A module is registered when it is linked (HUSH_WITH_*) and has its registration header.
#if HUSH_WITH_PHYSICS && __has_include("platform/physics/RegisterPhysics.h")
#define HUSH_REGISTER_PHYSICS 1
#include "platform/physics/RegisterPhysics.h"
#endif
#if HUSH_WITH_NAV && __has_include("platform/nav/RegisterNav.h")
#define HUSH_REGISTER_NAV 1
#include "platform/nav/RegisterNav.h"
#endif
#if HUSH_WITH_AUDIO && __has_include("platform/audio/RegisterAudio.h")
#define HUSH_REGISTER_AUDIO 1
#include "platform/audio/RegisterAudio.h"
#endif
#if HUSH_WITH_ANIM && __has_include("platform/anim/RegisterAnim.h")
#define HUSH_REGISTER_ANIM 1
#include "platform/anim/RegisterAnim.h"
#endif
#if HUSH_WITH_RENDER && __has_include("platform/render/RegisterRender.h")
#define HUSH_REGISTER_RENDER 1
#include "platform/render/RegisterRender.h"
#endif
#if HUSH_WITH_INPUT && __has_include("platform/input/RegisterInput.h")
#define HUSH_REGISTER_INPUT 1
#include "platform/input/RegisterInput.h"
#endif
#if HUSH_WITH_UI && __has_include("platform/ui/RegisterUi.h")
#define HUSH_REGISTER_UI 1
#include "platform/ui/RegisterUi.h"
#endif
#if HUSH_WITH_CORE && __has_include("core/RegisterCore.h")
#define HUSH_REGISTER_CORE 1
#include "core/RegisterCore.h"
#endif
#if HUSH_WITH_PLAYER && __has_include("player/RegisterPlayer.h")
#define HUSH_REGISTER_PLAYER 1
#include "player/RegisterPlayer.h"
#endif

namespace hush {

// The blocks run top to bottom, so their order is the order of registration. With no module
// present `r` would be unused, and the cast to void prevents a warning about that.
void RegisterAllTypes(TypeRegistry& r) {
  (void)r;
#if HUSH_REGISTER_PHYSICS
  RegisterPhysicsTypes(r);
#endif
#if HUSH_REGISTER_NAV
  RegisterNavTypes(r);
#endif
#if HUSH_REGISTER_AUDIO
  RegisterAudioTypes(r);
#endif
#if HUSH_REGISTER_ANIM
  RegisterAnimTypes(r);
#endif
#if HUSH_REGISTER_RENDER
  RegisterRenderTypes(r);
#endif
#if HUSH_REGISTER_INPUT
  RegisterInputTypes(r);
#endif
#if HUSH_REGISTER_UI
  RegisterUiTypes(r);
#endif
#if HUSH_REGISTER_CORE
  RegisterCoreTypes(r);
#endif
#if HUSH_REGISTER_PLAYER
  RegisterPlayerTypes(r);
#endif
}

}  // namespace hush
