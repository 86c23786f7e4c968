/*
 * Hands the folder's component types to the type registry, one call per type. The function keeps
 * no state of its own; it only passes the types on to the registry it is given.
 */
#include "interaction/RegisterInteraction.h"

#include "interaction/Hand.h"
#include "interaction/Interactable.h"
#include "interaction/Interactable_Animation.h"
#include "interaction/Interactable_Audio.h"
#include "interaction/Interactable_UnlockRemove.h"
#include "interaction/InteractionIcon.h"
#include "interaction/Interactions.h"
#include "interaction/Inventory.h"
#include "interaction/InventoryMenu.h"
#include "interaction/ItemGlint.h"
#include "interaction/Reticle.h"
#include "interaction/ReticleSprite.h"
#include "interaction/Switch.h"
#include "interaction/objCameraMove.h"
#include "interaction/objCrouch.h"
#include "interaction/objDoor.h"
#include "interaction/objDrawer.h"
#include "interaction/objEnabler.h"
#include "interaction/objItemHands.h"
#include "interaction/objItemInventory.h"
#include "interaction/objItemPlacement.h"
#include "interaction/objRemoveable.h"
#include "interaction/objSpriteBtn.h"
#include "interaction/objStage.h"
#include "interaction/objTeleporter.h"
#include "interaction/objWatchable.h"
#include "platform/reflect/TypeRegistry.h"

namespace hush {

// Each call names its class as a template argument, so a new component needs both its header
// included above and a line here. UsableItem has no line because it is an abstract base: PlayUse
// and DestroyUsed are pure virtual, so no object of that class itself can exist. ItemMotion.h has
// none either, since it declares functions and a constant but no component.
void RegisterInteractionTypes(TypeRegistry& r) {
  r.Register<Interactions>();
  r.Register<Interactable>();
  r.Register<ItemGlint>();
  r.Register<Interactable_Audio>();
  r.Register<Interactable_Animation>();
  r.Register<Interactable_UnlockRemove>();
  r.Register<InteractionIcon>();
  r.Register<Reticle>();
  r.Register<ReticleSprite>();
  r.Register<objDoor>();
  r.Register<objDrawer>();
  r.Register<Switch>();
  r.Register<Hand>();
  r.Register<objItemHands>();
  r.Register<Inventory>();
  r.Register<InventoryMenu>();
  r.Register<objItemInventory>();
  r.Register<objEnabler>();
  r.Register<objRemoveable>();
  r.Register<objItemPlacement>();
  r.Register<objSpriteBtn>();
  r.Register<objStage>();
  r.Register<objTeleporter>();
  r.Register<objWatchable>();
  r.Register<objCrouch>();
  r.Register<objCameraMove>();
}

}  // namespace hush
