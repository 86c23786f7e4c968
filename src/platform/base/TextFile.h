#pragma once
// Reading a whole content file (a scene, a template, the project file, an input script, a
// shader, a clip) into memory. Only regular files are read, and only up to a size limit, so a
// device, a named pipe or a runaway file cannot hang the game or fill its memory.

#include <cstddef>
#include <string>

namespace hush {

/// Largest file ReadTextFile accepts, bytes (16 MiB: far above any level, far below trouble).
inline constexpr size_t kMaxTextFileBytes = size_t{16} << 20;

/// The file's bytes in `out`; false (and `out` untouched) when it cannot be opened, is not a
/// regular file or is larger than kMaxTextFileBytes.
bool ReadTextFile(const std::string& path, std::string& out);
/// As above; on failure `error` says why ("not a regular file", "larger than 16 MiB", ...).
bool ReadTextFile(const std::string& path, std::string& out, std::string& error);

}  // namespace hush
