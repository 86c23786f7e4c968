#include "interaction/RegisterInteraction.h"

#include "interaction/Interactable.h"
#include "interaction/Interactable_Animation.h"
#include "interaction/Interactable_Audio.h"
#include "interaction/Interactable_UnlockRemove.h"
#include "interaction/InteractionIcon.h"
#include "interaction/Interactions.h"
#include "interaction/Reticle.h"
#include "interaction/ReticleSprite.h"
#include "interaction/Switch.h"
#include "interaction/objDoor.h"
#include "interaction/objDrawer.h"
#include "platform/reflect/TypeRegistry.h"

namespace hush {

void RegisterInteractionTypes(TypeRegistry& r) {
  r.Register<Interactions>();
  r.Register<Interactable>();
  r.Register<Interactable_Audio>();
  r.Register<Interactable_Animation>();
  r.Register<Interactable_UnlockRemove>();
  r.Register<InteractionIcon>();
  r.Register<Reticle>();
  r.Register<ReticleSprite>();
  r.Register<objDoor>();
  r.Register<objDrawer>();
  r.Register<Switch>();
}

}  // namespace hush
