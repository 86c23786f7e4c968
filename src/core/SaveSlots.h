#pragma once
// Save slots 1..3: identifiers of their records, reading and writing a slot's header and player
// as one save, deletion, and the header's date and time.
//
// Every save tags both records with a new generation and writes the header last, so a slot
// holds one save exactly when its header and player carry the same generation. Reading takes
// the newest such pair among the records' current and previous versions: a save cut short, or
// a damaged current version, leaves the save before it.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace hush {

class SaveStore;
struct SaveTypeGame;
struct SaveTypePlayer;

class SaveSlots {
 public:
  static constexpr std::string_view kHeader = "/SaveGame";
  static constexpr std::string_view kPlayer = "/Player";
  /// Suffixes removed by Delete, in order (the header last).
  static constexpr std::string_view kDeleteOrder[] = {
      "/Doors", "/Enables", "/Events", "/Movings", "/Enemies", "/Player", "/SaveGame"};

  /// What reading a slot found.
  enum class Found : uint8_t {
    Loaded,     ///< a complete save
    Absent,     ///< no header, or no complete save left (logged)
    Unreadable  ///< a record cannot be opened (logged); the slot must be left as it is
  };

  /// "Savegame_" + slot + suffix, e.g. "Savegame_1/SaveGame".
  static std::string Identifier(int slot, std::string_view suffix);
  /// A slot counts as used when anything is in its header's place, readable or not.
  static bool IsUsed(const SaveStore& saves, int slot);
  /// Reads the newest complete save of `slot` into `header` and `player` (both untouched
  /// unless Loaded); logs whatever it skipped and why.
  static Found Read(const SaveStore& saves, int slot, SaveTypeGame& header, SaveTypePlayer& player);
  /// Writes `player` and then `header` as one new save of `slot`; false (logged) when the save
  /// did not complete, and then the slot still reads as before. A slot with a record that
  /// cannot be opened is not written at all.
  static bool Write(SaveStore& saves, int slot, const SaveTypeGame& header,
                    const SaveTypePlayer& player);
  /// Removes every record of the slot; records that are not there are skipped.
  static void Delete(SaveStore& saves, int slot);
  /// "d.M.yyyy": day and month without leading zeros.
  static std::string FormatDate(const std::tm& t);
  /// "hh:mm": hours on the 12-hour clock with two digits, no AM/PM.
  static std::string FormatTime(const std::tm& t);
  /// The local time now.
  static std::tm Now();
};

}  // namespace hush
