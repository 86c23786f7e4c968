#pragma once
// Parsing JSON from outside (content files, input scripts) with a nesting limit checked before
// the parser runs: copying, printing or walking a document recurses per level, so a document
// nested thousands deep would otherwise overflow the stack long after it parsed.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace hush {

/// Deepest nesting of arrays and objects ParseJsonText accepts by default.
inline constexpr int kMaxJsonDepth = 1024;

/// Parses `text` into `out`; false with `error` set ("nested deeper than N levels (line L)" or
/// the parser's "line L, column C: ..." message) and `out` untouched.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error,
                   int maxDepth = kMaxJsonDepth);

}  // namespace hush
