#pragma once
// Quads the canvas hands to the renderer each frame: screen-space canvases in pixels (origin
// bottom-left) drawn over the finished picture, world-space canvases drawn in the scene.
// Filled before the render phase, consumed and cleared by the renderer; no per-frame
// allocation once warm.

#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace hush {

struct UiQuad {
  /// Corners in canvas units (screen pixels for screen-space canvases).
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
  Color color{1, 1, 1, 1};
  /// Texture name ("" white); must stay valid until the render phase ends.
  std::string_view texture;
  /// A dynamic texture (rendered text) instead of a named one; 0 for none.
  int dynamicTexture = 0;
};

struct UiCanvasBatch {
  /// World-space canvas: `model` maps canvas units to world space.
  bool world = false;
  Mat4 model{1.0f};
  /// Layer of the canvas object, for camera culling masks.
  int layer = 5;
  int firstQuad = 0;
  int quadCount = 0;
};

class UiDrawList {
 public:
  /// Starts a canvas; quads added after belong to it, in drawing order (later on top).
  void BeginCanvas(bool world, const Mat4& model, int layer) {
    batches_.push_back({world, model, layer, static_cast<int>(quads_.size()), 0});
  }
  void Add(const UiQuad& q) {
    quads_.push_back(q);
    if (!batches_.empty()) ++batches_.back().quadCount;
  }
  void Clear() {
    quads_.clear();
    batches_.clear();
  }
  const std::vector<UiQuad>& quads() const { return quads_; }
  /// A screen-space quad, plain and opaque, covers the whole w x h screen: nothing drawn
  /// before the canvases shows.
  bool CoversScreen(float w, float h) const {
    for (const UiCanvasBatch& b : batches_) {
      if (b.world) continue;
      for (int i = b.firstQuad; i < b.firstQuad + b.quadCount; ++i) {
        const UiQuad& q = quads_[static_cast<size_t>(i)];
        if (q.dynamicTexture == 0 && q.texture.empty() && q.color.w >= 1.0f && q.min.x <= 0 &&
            q.min.y <= 0 && q.max.x >= w && q.max.y >= h)
          return true;
      }
    }
    return false;
  }
  const std::vector<UiCanvasBatch>& batches() const { return batches_; }

 private:
  std::vector<UiQuad> quads_;
  std::vector<UiCanvasBatch> batches_;
};

}  // namespace hush
