#pragma once
// The floating icons of the items a player can take, drawn as small silhouettes so each reads
// as its item: light shapes with a dark rim (the sprite's colour tints them), 64 x 64.
//
//   "icon_key"  "icon_crowbar"  "icon_torch"  "icon_gun"  "icon_gear"  "icon_ammo"

#include <string_view>

#include "platform/render/Image.h"

namespace hush {

/// Draws the icon picture `name` (see above); false when it is not one.
bool GenerateItemIcon(std::string_view name, Image& out);

}  // namespace hush
