#pragma once
// Marks the fall-recovery component GlitchCheck: such bodies are not pushed.
// Implemented by the component of a later module; the player finds it by type and skips the
// call when nothing implements it.

namespace hush {

class GlitchCheckHooks {
 public:
  virtual ~GlitchCheckHooks() = default;
};

}  // namespace hush
