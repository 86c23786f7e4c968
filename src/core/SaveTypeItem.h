#pragma once
// Per-object state of an item (part of the save vocabulary; nothing writes it yet).

#include "core/SaveTypeFlag.h"

namespace hush {

using SaveTypeItem = SaveTypeFlag<"SaveTypeItem">;

}  // namespace hush
