#pragma once
// The family a game controller belongs to, read from SDL's controller type, and what its
// buttons are called on the pad itself.

#include <string_view>

namespace hush {

/// Xbox and the pads that copy it (A/B/X/Y), PlayStation (Cross/Circle/Square/Triangle) and
/// Nintendo (B/A/Y/X at the Xbox pad's A/B/X/Y places).
enum class GamepadFamily : int { Xbox, PlayStation, Nintendo };

/// The family's name ("xbox", "playstation", "nintendo"): the runner's --pad-type values.
std::string_view GamepadFamilyName(GamepadFamily family);
/// The family named `name`; false for any other name.
bool ParseGamepadFamily(std::string_view name, GamepadFamily& out);
/// The name printed on button `button` (SDL game-controller order: south, east, west, north,
/// back, guide, start, left stick, right stick, left and right shoulder, d-pad up, down,
/// left, right) of a pad of `family`; empty for any other number.
std::string_view PadButtonName(GamepadFamily family, int button);
/// The USB vendor and product ids of a typical pad of `family` (what the virtual pad uses).
void GamepadFamilyIds(GamepadFamily family, unsigned short& vendor, unsigned short& product);

}  // namespace hush
