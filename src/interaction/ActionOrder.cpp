/*
 * Finds a type's row by exact name; the first match wins.
 */
#include "interaction/ActionOrder.h"

namespace hush {

int ActionOrderRowOf(std::string_view typeName) {
  for (int i = 0; i < kActionOrderRows; ++i) {
    if (kActionOrder[i].type == typeName) return i;
  }
  return -1;
}

}  // namespace hush
