#pragma once
// Per-object on/off state (part of the save vocabulary; nothing writes it yet).

#include "core/SaveTypeFlag.h"

namespace hush {

using SaveTypeEnable = SaveTypeFlag<"SaveTypeEnable">;

}  // namespace hush
