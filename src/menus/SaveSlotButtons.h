#pragma once
// The three save-slot buttons both main menus show: a slot holding a save offers to continue
// it (with the date and time of the save that continuing loads), a free one a new game.

#include <array>
#include <string>
#include <string_view>

namespace hush {

class GameObject;
class SaveStore;
class Settings;

class SaveSlotButtons {
 public:
  /// Slots the menus offer (numbered 1..kSlots).
  static constexpr int kSlots = 3;
  /// Whether each slot holds a save; index 0 is slot 1.
  using Used = std::array<bool, kSlots>;

  /// True for a slot 1..kSlots; another number logs one warning naming `caller` (the
  /// menu method a scene button called with it).
  static bool Known(int slot, std::string_view caller);
  /// Reads which slots hold a save.
  static Used Check(const SaveStore& store);
  /// Under `panel`: "GameBlock_N_New" shown for a free slot, "GameBlock_N_Load" for a used one,
  /// its "GameDateTxt" and "GameTimeTxt" set from the save ("damaged save" when unreadable);
  /// "Delete_N" shown only for a used slot.
  static void Fill(GameObject& panel, const SaveStore& store, const Used& used);
  /// Makes `slot` (1..kSlots) the game's slot; the game continues it when it holds a save.
  static void Choose(Settings& settings, int slot, const Used& used);
  /// The scene a chosen slot plays: the scene of its newest save when the game continues it
  /// (`loadNextStage`) and that save reads, otherwise `newGameScene`; also without settings.
  static std::string SceneToPlay(const SaveStore& store, const Settings* settings,
                                 const std::string& newGameScene);
  /// Deletes the save in `slot`; a number outside 1..kSlots does nothing.
  static void Delete(SaveStore& store, int slot);
};

}  // namespace hush
