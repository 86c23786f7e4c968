/*
 * Counts each event asked for, and appends it as a line of JSON when collection is on and a data
 * directory is set.
 */
#include "platform/analytics/Analytics.h"

#include <fstream>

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
  std::ofstream out(path, std::ios::app);
  if (!out) {
    log::Warning("Analytics: cannot append to {}", path);
    return false;
  }
  std::string escaped;
  // Quotes and backslashes are escaped and control characters dropped, so a"b becomes a\"b and a
  // newline cannot split the record.
  for (char c : name) {
    if (c == '"' || c == '\\') escaped += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) escaped += c;
  }
  out << "{\"event\": \"" << escaped << "\", \"time\": " << engine().clock().unscaledTime()
      << "}\n";
  return static_cast<bool>(out);
}

}  // namespace hush
