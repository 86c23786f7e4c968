/*
 * Scans the raw text for excessive nesting first, and hands it to nlohmann::json only if that
 * passes, turning the parser's exception into an error string.
 */
#include "platform/base/JsonText.h"

#include <nlohmann/json.hpp>

namespace hush {

namespace {

// The line where nesting first goes past `maxDepth`, or 0. Brackets inside strings do not count.
int LineTooDeep(std::string_view text, int maxDepth) {
  int depth = 0, line = 1;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (c == '\n') ++line;
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, "[[[" stops at the third bracket. Lines count from 1, so 0 is free to
      // mean "within the limit".
      if (++depth > maxDepth) return line;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Stray closing brackets must not push the depth below 0, or they would buy extra nesting
      // later.
      --depth;
    }
  }
  return 0;
}

}  // namespace

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth) {
  if (const int line = LineTooDeep(text, maxDepth)) {
    error = "nested deeper than " + std::to_string(maxDepth) + " levels (line " +
            std::to_string(line) + ")";
    return false;
  }
  try {
    // A parse that throws never reaches the assignment, which is what leaves `out` untouched.
    out = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> from "line".
    const std::string what = e.what();
    const size_t at = what.find("line ");
    error = "malformed JSON: " + (at == std::string::npos ? what : what.substr(at));
    return false;
  }
  return true;
}

}  // namespace hush
