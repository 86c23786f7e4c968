#pragma once
// The label under the reticle (Underline) naming the object in focus.

#include <string_view>

#include "platform/reflect/Role.h"

namespace hush {

class UnderlineRole {
  HUSH_ROLE(UnderlineRole)
  virtual void UpdateText(std::string_view text) = 0;
  virtual void ShowText() = 0;
  virtual void HideText() = 0;
};

}  // namespace hush
