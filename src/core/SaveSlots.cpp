#include "core/SaveSlots.h"

#include <fmt/format.h>

#include "platform/save/SaveSerializer.h"

namespace hush {

std::string SaveSlots::Identifier(int slot, std::string_view suffix) {
  return fmt::format("Savegame_{}{}", slot, suffix);
}

bool SaveSlots::IsUsed(const SaveSerializer& saves, int slot) {
  return saves.Exists(Identifier(slot, kHeader));
}

void SaveSlots::Delete(SaveSerializer& saves, int slot) {
  for (std::string_view suffix : kDeleteOrder) saves.Delete(Identifier(slot, suffix));
}

std::string SaveSlots::FormatDate(const std::tm& t) {
  return fmt::format("{}.{}.{}", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
}

std::string SaveSlots::FormatTime(const std::tm& t) {
  const int h12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  return fmt::format("{:02}:{:02}", h12, t.tm_min);
}

std::tm SaveSlots::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

}  // namespace hush
