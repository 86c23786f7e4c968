#pragma once
// Reading a whole content file (a scene, a template, a shader, a clip) into memory.

#include <string>

namespace hush {

/// The file's bytes in `out`; false (and `out` untouched) when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace hush
