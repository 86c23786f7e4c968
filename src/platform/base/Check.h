#pragma once
// Contract checks that stay in every build type. A broken contract is a bug in our code, not
// bad data: the check logs one error line naming the place and stops the program, so tests
// and CI fail loudly instead of carrying on past it. Bad data (a scene, a save, an option)
// never reaches a check; it is refused with a log line where it is read.

#include <string_view>

namespace hush {

/// Logs "Check failed: <expr> (<message>) at <file>:<line>" and aborts.
[[noreturn]] void CheckFailed(const char* expr, std::string_view message, const char* file,
                              int line);

}  // namespace hush

/// Stops the program with a log line when `cond` is false; in Release builds too. `message`
/// (anything a std::string_view takes) is evaluated only on failure.
#define HUSH_CHECK(cond, message) \
  ((cond) ? static_cast<void>(0) : ::hush::CheckFailed(#cond, message, __FILE__, __LINE__))
