#pragma once
// Meshes by name: the built-in primitives and meshes added at run time. One per engine,
// reached as engine.System<MeshLibrary>().
//
// Primitives (local space, y up):
//   "cube"     1 x 1 x 1, centred
//   "plane"    10 x 10 in xz at y = 0, facing +y, 10 x 10 cells
//   "sphere"   radius 0.5, centred
//   "capsule"  height 2 along y, radius 0.5, centred
//   "cylinder" height 2 along y, radius 0.5, centred, with caps
//   "quad"     1 x 1 in xy at z = 0, facing -z
// and the figures' parts (platform/mesh/Figures.h). Each is built the first time it is asked
// for and kept for the engine's life, so a reload builds nothing again.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/mesh/MeshData.h"
#include "platform/scene/EngineSystem.h"

namespace hush {

class MeshLibrary : public EngineSystem {
 public:
  explicit MeshLibrary(Engine& engine) : EngineSystem(engine) {}

  /// The mesh named `name`: a primitive or figure part (built once) or one added with Add; null
  /// if unknown.
  std::shared_ptr<const MeshData> Get(std::string_view name);
  /// Makes `mesh` known under `name`, replacing an earlier one (primitives included).
  void Add(std::string name, std::shared_ptr<const MeshData> mesh);

  /// A new copy of a primitive, or null when `name` is not one.
  static std::shared_ptr<MeshData> BuildPrimitive(std::string_view name);
  /// True for the names listed above.
  static bool IsPrimitive(std::string_view name);

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::shared_ptr<const MeshData>, Hash, std::equal_to<>> meshes_;
};

}  // namespace hush
