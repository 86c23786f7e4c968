#include "platform/base/Check.h"

#include <cstdio>
#include <cstdlib>

#include "platform/base/Log.h"

namespace hush {

void CheckFailed(const char* expr, std::string_view message, const char* file, int line) {
  log::Error("Check failed: {} ({}) at {}:{}", expr, message, file, line);
  // The console sink may be silenced (fuzzing, tests): the reason must still reach stderr.
  std::fprintf(stderr, "hush: check failed: %s (%.*s) at %s:%d\n", expr,
               static_cast<int>(message.size()), message.data(), file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace hush
