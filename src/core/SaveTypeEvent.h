#pragma once
// Per-object state of an event trigger (part of the save vocabulary; nothing writes it yet).

#include "core/SaveTypeFlag.h"

namespace hush {

using SaveTypeEvent = SaveTypeFlag<"SaveTypeEvent">;

}  // namespace hush
