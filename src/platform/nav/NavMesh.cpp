/*
 * Looks up the engine's NavigationSystem on each call and passes the arguments on unchanged; the
 * result and the filled hit or path come from there, and no state is kept.
 */
#include "platform/nav/NavMesh.h"

#include "platform/nav/NavigationSystem.h"
#include "platform/scene/Engine.h"

namespace hush {

bool NavMesh::SamplePosition(Engine& engine, const Vec3& pos, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
  return engine.System<NavigationSystem>().SamplePosition(pos, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(Engine& engine, const Vec3& from, const Vec3& to, int areaMask,
                            NavMeshPath& path) {
  return engine.System<NavigationSystem>().CalculatePath(from, to, areaMask, path);
}

}  // namespace hush
