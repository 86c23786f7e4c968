#pragma once
// The materials of the house and the grown area as seeded pictures that tile: each is a height
// field and a colour worked out per texel, and its normal map is drawn from the same heights.
//
//   "wallpaper"   faded damask in stripes, with stains and torn, peeling patches
//   "plaster"     uneven plaster with hairline cracks
//   "floorboards" boards along u with staggered joints, grain and dark gaps
//   "tiles"       square tiles with dirty grout
//   "panel_door"  a door leaf: a frame round two sunk panels, grain along v
//   "metal"       brushed sheet metal with rust and rivets
//   "rough_concrete" concrete with pits and water marks
//
// A name may end in "#SEED" (another pattern of the same kind; "#1" when left out) and its
// normal map is the name with "_normal" before the seed: "wallpaper_normal#3".

#include <string_view>

#include "platform/render/Image.h"

namespace hush {

/// Draws the surface picture `name` (see above); false when it is not one.
bool GenerateSurface(std::string_view name, Image& out);

}  // namespace hush
