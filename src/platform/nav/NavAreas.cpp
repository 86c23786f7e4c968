/*
 * Maps area numbers to names and back through one table; names must match exactly, case included.
 */
#include "platform/nav/NavAreas.h"

#include <array>

namespace hush {

namespace {
// The position is the area number, so the order must follow the constants in NavAreas.
constexpr std::array<std::string_view, NavAreas::kCount> kNames = {"Walkable", "Not Walkable",
                                                                   "Jump", "Door"};
}

int NavAreas::FromName(std::string_view name) {
  for (int i = 0; i < kCount; ++i) {
    if (kNames[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string_view NavAreas::Name(int area) {
  return area >= 0 && area < kCount ? kNames[static_cast<size_t>(area)] : std::string_view();
}

}  // namespace hush
