#pragma once
// Save slots 1..3: identifiers of their records, deletion, and the header's date and time.

#include <ctime>
#include <string>
#include <string_view>

namespace hush {

class SaveSerializer;

class SaveSlots {
 public:
  static constexpr std::string_view kHeader = "/SaveGame";
  static constexpr std::string_view kPlayer = "/Player";
  /// Suffixes removed by Delete, in order (the header last).
  static constexpr std::string_view kDeleteOrder[] = {
      "/Doors", "/Enables", "/Events", "/Movings", "/Enemies", "/Player", "/SaveGame"};

  /// "Savegame_" + slot + suffix, e.g. "Savegame_1/SaveGame".
  static std::string Identifier(int slot, std::string_view suffix);
  /// A slot counts as used when its header exists.
  static bool IsUsed(const SaveSerializer& saves, int slot);
  /// Removes every record of the slot; records that are not there are skipped.
  static void Delete(SaveSerializer& saves, int slot);
  /// "d.M.yyyy": day and month without leading zeros.
  static std::string FormatDate(const std::tm& t);
  /// "hh:mm": hours on the 12-hour clock with two digits, no AM/PM.
  static std::string FormatTime(const std::tm& t);
  /// The local time now.
  static std::tm Now();
};

}  // namespace hush
