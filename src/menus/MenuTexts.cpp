/*
 * Looks up the words for a setting's value in fixed tables, where the row number is the value
 * itself. Details chooses the table by option and Pick guards the index, so an unknown option or
 * value yields empty texts, not a read past the end. ShowValue builds on Details, while the two
 * headset lookups keep their own short lists and answer null instead.
 */
#include "menus/MenuTexts.h"

#include "core/Settings.h"
#include "platform/ui/Text.h"

namespace hush {
namespace {

struct Row {
  const char* headline;
  const char* field1;
  const char* field2;
};

constexpr Row kDifficultyRows[] = {
    {"GHOST", "she is blind", "be invisible and explore the level"},
    {"EASY", "she sees few", "easy gameplay for beginners"},
    {"MEDIUM", "she sees normal", "usual way to play the game"},
    {"HARD", "she sees much", "expect a hard challenge"},
    {"HORROR", "she sees a lot", "the ultimate challenge, nearly impossible!"},
};
constexpr Row kWorldRows[] = {
    {"SMALL", "clear structure", "generate few rooms and corridors"},
    {"MEDIUM", "usual structure", "generate some rooms and corridors"},
    {"LARGE", "confusing", "generate many rooms and corridors"},
    {"MAZE", "very confusing", "generate countless rooms and corridors"},
};
constexpr Row kGraphicsRows[] = {
    {"VERY LOW", "high performance", "no additional effects"},
    {"LOW", "performance", "only basic effects"},
    {"MEDIUM", "best compromise", "basic and additional effects"},
    {"HIGH", "good visuals", "most effects turned on"},
    {"ULTRA", "maximum visuals", "all effects turned on"},
};

// N is deduced from the table, so the bound follows its length: value 4 gives HORROR for
// difficulty but empty texts for the four world sizes.
template <int N>
MenuDetails Pick(const Row (&rows)[N], int value) {
  if (value < 0 || value >= N) return {};
  return {rows[value].headline, rows[value].field1, rows[value].field2};
}

}  // namespace

MenuDetails MenuTexts::Details(int option, int value) {
  switch (option) {
    case kDifficulty:
      return Pick(kDifficultyRows, value);
    case kWorldSize:
      return Pick(kWorldRows, value);
    case kGraphics:
      return Pick(kGraphicsRows, value);
    default:
      return {};
  }
}

MenuTexts::Option MenuTexts::For(SettingLevel level) {
  switch (level) {
    case SettingLevel::Difficulty:
      return kDifficulty;
    case SettingLevel::Graphics:
      return kGraphics;
    // Leaves the switch so that the return below serves world size and also a value outside the
    // enum.
    case SettingLevel::WorldSize:
      break;
  }
  return kWorldSize;
}

void MenuTexts::ShowValue(Text* text, int option, int value) {
  const MenuDetails d = Details(option, value);
  // An empty headline means Details found no row; the old text is kept then.
  if (text && !d.headline.empty()) text->text = d.headline;
}

const char* MenuTexts::VrDifficulty(int value) {
  constexpr const char* kNames[] = {"ghost", "easy", "medium", "hard", "terror"};
  // The pointers lead to string literals, which outlive the local array.
  return value >= 0 && value < 5 ? kNames[value] : nullptr;
}

const char* MenuTexts::VrGraphics(int value, bool pauseMenu) {
  constexpr const char* kNames[] = {"lowest", "low", "medium", "high", "ultra"};
  if (value < 0 || value >= 5) return nullptr;
  return value == 2 && pauseMenu ? "mid" : kNames[value];
}

}  // namespace hush
