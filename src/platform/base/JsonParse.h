#pragma once
// Parsing JSON that comes from outside (scene and template files, input scripts): a depth limit
// checked before the parser builds anything, since copying, printing and destroying a value
// recurse once per level and a hostile file could nest deep enough to overflow the stack.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace hush {

/// Deepest nesting of lists and objects accepted by default. A scene object level costs two
/// (the object and its "children" list), so the scene loader's own 256-level limit is what an
/// author meets first.
inline constexpr int kJsonDepthLimit = 1024;

/// Parses `text` into `out`. False, with `error` set to one line without a trailing newline
/// ("malformed JSON: ..." or "JSON nested deeper than N levels at line L"), when the text is
/// not one JSON value or nests deeper than `maxDepth` (limit: >= 1). `out` is untouched then.
bool ParseJsonLimited(std::string_view text, nlohmann::json& out, std::string& error,
                      int maxDepth = kJsonDepthLimit);

/// The nesting check of ParseJsonLimited alone, for callers that parse into another JSON type
/// (an ordered document): false, with `error` set as above, when `text` nests too deep.
bool JsonWithinDepth(std::string_view text, std::string& error, int maxDepth = kJsonDepthLimit);

}  // namespace hush
