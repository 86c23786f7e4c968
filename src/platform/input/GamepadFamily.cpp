/*
 * Fixed lookups from a controller family to its name, its button labels and its USB ids, with no
 * state of their own. Xbox is the fallback in each switch.
 */
#include "platform/input/GamepadFamily.h"

namespace hush {

std::string_view GamepadFamilyName(GamepadFamily family) {
  switch (family) {
    case GamepadFamily::PlayStation:
      return "playstation";
    case GamepadFamily::Nintendo:
      return "nintendo";
    case GamepadFamily::Xbox:
      break;
  }
  return "xbox";
}

// Compares against GamepadFamilyName, so both directions share one spelling. The match is
// case-sensitive, `out` is untouched on failure, and a new family must join this list to be found.
bool ParseGamepadFamily(std::string_view name, GamepadFamily& out) {
  for (GamepadFamily f : {GamepadFamily::Xbox, GamepadFamily::PlayStation, GamepadFamily::Nintendo})
    if (name == GamepadFamilyName(f)) {
      out = f;
      return true;
    }
  return false;
}

std::string_view PadButtonName(GamepadFamily family, int button) {
  // The three tables share one button order and 15 entries each: button 0 is "A", "Cross" or "B",
  // and button 2 is "X", "Square" or "Y".
  static constexpr std::string_view kXbox[] = {"A",  "B",  "X",  "Y",  "View", "Xbox", "Menu", "LS",
                                               "RS", "LB", "RB", "Up", "Down", "Left", "Right"};
  static constexpr std::string_view kPlayStation[] = {
      "Cross", "Circle", "Square", "Triangle", "Share", "PS",   "Options", "L3",
      "R3",    "L1",     "R1",     "Up",       "Down",  "Left", "Right"};
  // SDL reports Nintendo pads by position: the south button is the one printed B.
  static constexpr std::string_view kNintendo[] = {
      "B", "A", "Y", "X", "-", "Home", "+", "LS", "RS", "L", "R", "Up", "Down", "Left", "Right"};
  // Guards the table index; SDL numbers further buttons from 15 up.
  if (button < 0 || button >= 15) return {};
  switch (family) {
    case GamepadFamily::PlayStation:
      return kPlayStation[button];
    case GamepadFamily::Nintendo:
      return kNintendo[button];
    case GamepadFamily::Xbox:
      break;
  }
  return kXbox[button];
}

// Both outputs are set on each path. AttachVirtual copies them into the virtual device's
// description.
void GamepadFamilyIds(GamepadFamily family, unsigned short& vendor, unsigned short& product) {
  switch (family) {
    case GamepadFamily::PlayStation:
      vendor = 0x054c;  // DualShock 4
      product = 0x09cc;
      return;
    case GamepadFamily::Nintendo:
      vendor = 0x057e;  // Switch Pro Controller
      product = 0x2009;
      return;
    case GamepadFamily::Xbox:
      break;
  }
  vendor = 0x045e;  // Xbox One
  product = 0x02ea;
}

}  // namespace hush
