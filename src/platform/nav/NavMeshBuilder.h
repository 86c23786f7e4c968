#pragma once
// Bakes a tiled navigation mesh from a triangle soup with Recast, one tile per call, so a
// caller can spread the work over frames. The geometry is taken at Begin: later edits to
// the scene do not reach a bake in progress.

#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGeometry.h"

class dtNavMesh;

namespace hush {

class NavMeshData;

class NavMeshBuilder {
 public:
  NavMeshBuilder();
  ~NavMeshBuilder();
  NavMeshBuilder(const NavMeshBuilder&) = delete;
  NavMeshBuilder& operator=(const NavMeshBuilder&) = delete;

  /// Starts a bake. With `clip`, only geometry inside [clipMin, clipMax] counts. Settings out
  /// of their limits are clamped with a warning. False (see error()) when Detour refuses the
  /// mesh layout; an empty soup is fine and yields an empty mesh.
  bool Begin(NavGeometry geometry, const NavBuildSettings& settings, const Vec3* clipMin = nullptr,
             const Vec3* clipMax = nullptr);
  /// Builds the next tile; false once every tile is done (or no bake was begun).
  bool BuildNextTile();
  /// True when every tile has been built.
  bool done() const { return next_ >= tilesX_ * tilesZ_; }
  /// Tiles in the grid, and how many are built so far.
  int tileCount() const { return tilesX_ * tilesZ_; }
  int tilesBuilt() const { return next_; }
  /// Hands over the finished mesh (building any tiles left); null after a failed Begin.
  std::unique_ptr<NavMeshData> Finish();
  /// Why Begin failed.
  const std::string& error() const { return error_; }
  /// The settings in use, after clamping.
  const NavBuildSettings& settings() const { return settings_; }

  /// Bakes everything at once.
  static std::unique_ptr<NavMeshData> Build(NavGeometry geometry, const NavBuildSettings& settings);

 private:
  struct Scratch;
  void BuildTile(int tx, int tz);

  NavGeometry geometry_;
  NavBuildSettings settings_;
  std::unique_ptr<Scratch> scratch_;
  dtNavMesh* mesh_ = nullptr;  // owned until Finish
  Vec3 bmin_{0}, bmax_{0};
  int tilesX_ = 0, tilesZ_ = 0, next_ = 0;
  std::string error_;
};

}  // namespace hush
