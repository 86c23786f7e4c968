#pragma once
// What a navigation mesh is baked for: the agent's size and reach, and the voxel grid.
// Defaults suit the game's scale: corridors about 2 units wide, doors about 1.2.

namespace hush {

struct NavBuildSettings {
  /// Agent radius, units; the mesh keeps this far from walls. Limit: > 0.
  float agentRadius = 0.4f;
  /// Agent height, units; lower ceilings are not walkable. Limit: > 0.
  float agentHeight = 1.8f;
  /// Highest step the agent climbs, units. Limit: >= 0.
  float agentClimb = 0.4f;
  /// Steepest walkable slope, degrees. Limit: 0..89.
  float agentSlope = 45.0f;
  /// Horizontal voxel size, units; 0 picks a third of the agent radius, which keeps a 1.2
  /// door open for radii up to 0.5 (narrower cells cost time with the square of their
  /// count). Limit: 0 or >= 0.01.
  float cellSize = 0.0f;
  /// Vertical voxel size, units. Limit: > 0.
  float cellHeight = 0.1f;
  /// Tile edge in cells; one tile is the unit of work between yields. Limit: 16..1024.
  int tileSize = 128;
  /// Regions smaller than this many cells (squared side) are dropped as noise.
  float minRegionSize = 4.0f;
  /// Regions smaller than this (squared side, cells) merge into neighbours.
  float mergeRegionSize = 10.0f;
  /// How far contour edges may stray from the voxel outline, cells.
  float maxEdgeError = 1.3f;
  /// Longest polygon edge, units (0: no limit).
  float maxEdgeLength = 12.0f;
  /// Also drops the rims of floors that end in a fall. Costs about a sixth of the bake;
  /// the radius margin already keeps agents off such rims, so it is off by default.
  bool filterLedges = false;
  /// Distance between height samples of the detail mesh, cells. Limit: 1..100 (this Recast
  /// crashes without samples).
  float detailSampleDistance = 6.0f;
  /// Largest height error the detail mesh may keep, cells.
  float detailSampleMaxError = 1.0f;

  /// Clamps every value into its limits; returns false (and the settings are then safe)
  /// when something had to change.
  bool Sanitize();
  /// The cell size in use: `cellSize`, or a third of the radius when it is 0.
  float effectiveCellSize() const;
};

}  // namespace hush
