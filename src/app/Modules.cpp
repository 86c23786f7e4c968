#include "app/Modules.h"

#include "platform/reflect/TypeRegistry.h"

#if HUSH_WITH_PHYSICS
#include "platform/physics/RegisterPhysics.h"
#endif
#if HUSH_WITH_NAV
#include "platform/nav/RegisterNav.h"
#endif
#if HUSH_WITH_AUDIO
#include "platform/audio/RegisterAudio.h"
#endif
#if HUSH_WITH_ANIM
#include "platform/anim/RegisterAnim.h"
#endif
#if HUSH_WITH_RENDER
#include "platform/render/RegisterRender.h"
#endif
#if HUSH_WITH_INPUT
#include "platform/input/RegisterInput.h"
#endif
#if HUSH_WITH_UI
#include "platform/ui/RegisterUi.h"
#endif
#if HUSH_WITH_CORE
#include "core/RegisterCore.h"
#endif
#if HUSH_WITH_PLAYER
#include "player/RegisterPlayer.h"
#endif

namespace hush {

void RegisterAllTypes(TypeRegistry& r) {
  (void)r;
#if HUSH_WITH_PHYSICS
  RegisterPhysicsTypes(r);
#endif
#if HUSH_WITH_NAV
  RegisterNavTypes(r);
#endif
#if HUSH_WITH_AUDIO
  RegisterAudioTypes(r);
#endif
#if HUSH_WITH_ANIM
  RegisterAnimTypes(r);
#endif
#if HUSH_WITH_RENDER
  RegisterRenderTypes(r);
#endif
#if HUSH_WITH_INPUT
  RegisterInputTypes(r);
#endif
#if HUSH_WITH_UI
  RegisterUiTypes(r);
#endif
#if HUSH_WITH_CORE
  RegisterCoreTypes(r);
#endif
#if HUSH_WITH_PLAYER
  RegisterPlayerTypes(r);
#endif
}

}  // namespace hush
