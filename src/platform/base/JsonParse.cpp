#include "platform/base/JsonParse.h"

#include <nlohmann/json.hpp>

namespace hush {

namespace {

// Deepest nesting of [ and { outside strings; stops at the first bracket past `limit` and
// reports its line. Malformed text is left to the parser.
bool WithinDepth(std::string_view text, int limit, int& badLine) {
  int depth = 0, line = 1;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (c == '\n') ++line;
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > limit) {
          badLine = line;
          return false;
        }
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

bool JsonWithinDepth(std::string_view text, std::string& error, int maxDepth) {
  int badLine = 0;
  if (WithinDepth(text, maxDepth < 1 ? 1 : maxDepth, badLine)) return true;
  error = "JSON nested deeper than " + std::to_string(maxDepth) + " levels at line " +
          std::to_string(badLine);
  return false;
}

bool ParseJsonLimited(std::string_view text, nlohmann::json& out, std::string& error,
                      int maxDepth) {
  if (!JsonWithinDepth(text, error, maxDepth)) return false;
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // e.what() starts with "[json.exception.parse_error.101] "; keep the reason and position.
    const std::string what = e.what();
    const size_t p = what.find("parse error");
    error = "malformed JSON: " + (p == std::string::npos ? what : what.substr(p));
    return false;
  }
  return true;
}

}  // namespace hush
