/*
 * Makes the components of this folder known to the type registry it is given, with one Register
 * call per type. A new component here needs both its header above and its own call below to be
 * registered with the rest.
 */
#include "enemies/RegisterEnemies.h"

#include "enemies/CatchSting.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyWalker.h"
#include "enemies/Ghost.h"
#include "enemies/GlitchCheck.h"
#include "enemies/Gun.h"
#include "enemies/TriggerGhost.h"
#include "enemies/ZombieAnimated_Head.h"
#include "enemies/Zombie_LookAtPlayer.h"
#include "enemies/objAmmo.h"
#include "enemies/objWeapon.h"
#include "platform/reflect/TypeRegistry.h"

namespace hush {

void RegisterEnemiesTypes(TypeRegistry& r) {
  r.Register<Ghost>();
  r.Register<TriggerGhost>();
  r.Register<Enemy>();
  r.Register<EnemyWalker>();
  r.Register<ZombieAnimated_Head>();
  r.Register<Zombie_LookAtPlayer>();
  r.Register<Gun>();
  r.Register<objWeapon>();
  r.Register<objAmmo>();
  r.Register<GlitchCheck>();
  r.Register<CatchSting>();
}

}  // namespace hush
