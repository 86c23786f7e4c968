/*
 * Counts and remembers every requested event, but appends it as a JSON line only when collection
 * is on and a data directory is set.
 */
#include "platform/analytics/Analytics.h"

#include <unistd.h>

#include <sstream>

#include "platform/base/DataDir.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace hush {

std::string Analytics::filePath() const {
  const std::string& dir = engine().config().dataDir;
  return dir.empty() ? std::string() : dir + "/analytics.jsonl";
}

bool Analytics::CustomEvent(std::string_view name) {
  ++requested_;
  lastEvent_.assign(name);
  if (!enabled_) return false;
  const std::string path = filePath();
  if (path.empty()) return false;
  const int fd = OpenPrivateFile(path);
  if (fd < 0) {
    log::Warning("Analytics: cannot append to {}", path);
    return false;
  }
  std::string escaped;
  for (char c : name) {
    if (c == '"' || c == '\\') escaped += '\\';
    // Control characters are dropped, so a name cannot break its line. The cast keeps UTF-8 bytes,
    // which would be negative where char is signed.
    if (static_cast<unsigned char>(c) >= 0x20) escaped += c;
  }
  std::ostringstream line;
  line << "{\"event\": \"" << escaped << "\", \"time\": " << engine().clock().unscaledTime()
       << "}\n";
  const std::string text = line.str();
  // A partial write also counts as failure.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return written;
}

}  // namespace hush
