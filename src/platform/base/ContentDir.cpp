/*
 * Looks for the game's content folder by testing candidate folders in order and stopping at the
 * first that qualifies. Each candidate is recorded before it is tested, so a failed search can
 * tell the player where it looked.
 */
#include "platform/base/ContentDir.h"

#include <filesystem>
#include <system_error>

namespace hush {

namespace fs = std::filesystem;

namespace {

bool HoldsContent(const fs::path& dir) {
  std::error_code ec;
  // The error_code overload does not throw: a missing or unreadable folder simply does not count.
  return fs::is_regular_file(dir / "project.json", ec);
}

fs::path BinaryFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace

ContentSearch FindContentDir(const std::string& explicitDir) {
  ContentSearch s;
  auto consider = [&s](const fs::path& dir) {
    const fs::path clean = dir.lexically_normal();
    s.tried.push_back(clean.string());
    if (!HoldsContent(clean)) return false;
    std::error_code ec;
    const fs::path absolute = fs::absolute(clean, ec);
    // Made absolute so that a relative folder still holds if the working folder changes later.
    s.found = (ec ? clean : absolute).string();
    return true;
  };
  if (!explicitDir.empty()) {
    consider(explicitDir);
    return s;
  }
  const fs::path bin = BinaryFolder();
  if (bin.empty()) return s;
  if (consider(bin / ".." / "share" / "hush")) return s;
  // From /opt/game/bin this tries /opt/game/bin/content, /opt/game/content, /opt/content and
  // /content, then stops, as the root is its own parent.
  for (fs::path dir = bin;; dir = dir.parent_path()) {
    if (consider(dir / "content")) return s;
    if (dir == dir.root_path() || dir.parent_path() == dir) break;
  }
  return s;
}

const std::string& DefaultContentDir() {
  static const std::string dir = FindContentDir().found;
  return dir;
}

std::string DescribeMissingContent(const ContentSearch& search) {
  std::string line = "no content folder (one holding project.json) found; looked in ";
  for (size_t i = 0; i < search.tried.size(); ++i) {
    if (i > 0) line += ", ";
    line += search.tried[i];
  }
  if (search.tried.empty()) line += "nothing (the game's own folder is unknown)";
  return line + "; give one with --content-dir DIR";
}

}  // namespace hush
