#pragma once
// What a renderer's surface looks like: colour (alpha below 1 blends), emission and an
// optional texture with its normal map. Named colour properties as scripts know them: "_Color" and
// "_BaseColor" are the colour, "_EmissionColor" the emission.

#include <string>
#include <string_view>

#include "platform/base/Math.h"

namespace hush {

template <typename T>
class TypeBuilder;

struct Material {
  /// Base colour, RGBA 0..1; alpha < 1 draws the surface blended (fades).
  Color color{1, 1, 1, 1};
  /// Light the surface gives off, RGB (may exceed 1 for bloom); alpha unused.
  Color emission{0, 0, 0, 1};
  /// Texture name: "" (none), "generated:NAME" or a PNG path relative to content/.
  std::string texture;
  /// Normal map drawn with the texture (same coordinates): "" (none) or a picture name as
  /// above, its colour a tangent-space normal (x along u, y along v).
  std::string normalMap;
  /// Texture repeats across the surface.
  Vec2 tiling{1, 1};
  /// Drawn without lights or fog (glowing eyes, screens).
  bool unlit = false;

  static void Reflect(TypeBuilder<Material>& t);

  /// True for "_Color", "_BaseColor" and "_EmissionColor".
  static bool IsColorProperty(std::string_view name);
  /// The named colour; unknown names read white.
  Color GetColor(std::string_view name) const;
  /// Sets the named colour; false (nothing changes) for an unknown name.
  bool SetColor(std::string_view name, const Color& c);
  /// Blended rather than opaque.
  bool transparent() const { return color.w < 0.999f; }

  bool operator==(const Material& o) const {
    return color == o.color && emission == o.emission && texture == o.texture &&
           normalMap == o.normalMap && tiling == o.tiling && unlit == o.unlit;
  }
};

}  // namespace hush
