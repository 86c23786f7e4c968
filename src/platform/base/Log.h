#pragma once
// The game's log: three levels, never shown to the player. The one process-wide object.
// Fixed messages are written exactly as given; tests read them through LogCapture.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace hush {

enum class LogLevel { Info, Warning, Error };

/// One line as it reached the sinks.
struct LogLine {
  LogLevel level;
  std::string text;
};

namespace log {

void Write(LogLevel level, std::string_view text);

inline void Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
inline void Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
inline void Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

template <typename... A>
void Info(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void Warning(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void Error(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}

/// Lowest level that reaches the console and file sinks (captures see every line).
void SetLevel(LogLevel level);
/// Parses "info", "warning" or "error"; false for anything else.
bool ParseLevel(std::string_view name, LogLevel& out);
/// Adds a file sink (appending); false with a warning when the file cannot be opened.
bool OpenFile(const std::string& path);
/// Mirrors lines to stderr (on by default) or silences the console.
void SetConsole(bool on);

}  // namespace log

/// Collects every log line written while it lives; nests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  /// True when some line's text equals `text` exactly.
  bool Has(std::string_view text) const;
  /// True when some line's text contains `part`.
  bool Contains(std::string_view part) const;
  /// Number of lines whose text equals `text`.
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

  void Append(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  }

 private:
  std::vector<LogLine> lines_;
};

}  // namespace hush
