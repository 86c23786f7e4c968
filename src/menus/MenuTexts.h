#pragma once
// The words the menus show for the levels: the details texts of the phone menus and the short
// names of the headset menus.

#include <string>

namespace hush {

enum class SettingLevel : int;

class Text;

/// Headline and two lines describing one setting's value.
struct MenuDetails {
  std::string headline, field1, field2;
};

class MenuTexts {
 public:
  /// Which setting the details describe (the phone main menu's numbering).
  enum Option : int { kNone = 0, kDifficulty = 1, kWorldSize = 2, kGraphics = 3 };

  /// The details option that describes `level`.
  static Option For(SettingLevel level);
  /// The details for a difficulty (0..4), world size (0..3) or graphics level (0..4); three
  /// empty texts for any other option or value.
  static MenuDetails Details(int option, int value);
  /// Writes the value's name (the details headline, "MEDIUM") into `text`; a null text or a
  /// value outside the option's range leaves it unchanged.
  static void ShowValue(Text* text, int option, int value);
  /// "ghost" .. "terror" for 0..4; null outside.
  static const char* VrDifficulty(int value);
  /// "lowest" .. "ultra" for 0..4 ("mid" for 2 when `pauseMenu`); null outside.
  static const char* VrGraphics(int value, bool pauseMenu);
};

}  // namespace hush
