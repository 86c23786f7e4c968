/*
 * Hands each log line first to the live LogCapture objects and then to one spdlog logger, which
 * feeds the console and any files that were opened. All of it shares the single LogState behind
 * State(). Captures enter and leave that state in their constructor and destructor. The sinks and
 * the capture list take no lock, so calls must not overlap between threads.
 */
#include "platform/base/Log.h"

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/base/DataDir.h"

namespace hush {
namespace {

// `captures` holds plain pointers it doesn't own. `console` stays here even while the logger has
// dropped it, so SetConsole can put the same sink back.
struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> console;
  std::vector<LogCapture*> captures;
  bool consoleOn = true;

  LogState() {
    console = std::make_shared<spdlog::sinks::stderr_sink_st>();
    logger = std::make_shared<spdlog::logger>("hush", console);
    logger->set_pattern("[%L] %v");
    logger->set_level(spdlog::level::info);
    // Every line reaches the file at once: a killed game keeps the lines that led up to it.
    logger->flush_on(spdlog::level::trace);
  }
};

// Built on first use, so a line written during another file's static initialisation finds a ready
// logger.
LogState& State() {
  static LogState state;
  return state;
}

// The log file, opened by the caller as a private file (see OpenPrivateFile): each line is
// written straight to the descriptor, so nothing waits in a buffer when the game is killed.
class FileSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  // Takes ownership of `fd`. Copying is deleted because two sinks would close the same descriptor.
  explicit FileSink(int fd) : fd_(fd) {}
  ~FileSink() override { ::close(fd_); }
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
    const char* at = line.data();
    size_t left = line.size();
    // One write may take only part of a line: if 60 of 100 bytes go out, `at` moves on by 60 and
    // 40 remain. An interrupted call is retried; any other failure drops the rest of the line.
    while (left > 0) {
      const ssize_t n = ::write(fd_, at, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      at += n;
      left -= static_cast<size_t>(n);
    }
  }
  void flush_() override {}

 private:
  int fd_;
};

spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

namespace log {

void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // Captures come before the logger and its level filter, so they also get lines that SetLevel
  // hides.
  for (LogCapture* c : s.captures) c->Append(level, text);
  // The text goes in as an argument, so braces inside it are not read as format fields.
  s.logger->log(ToSpd(level), "{}", text);
}

void SetLevel(LogLevel level) {
  State().logger->set_level(ToSpd(level));
}

bool ParseLevel(std::string_view name, LogLevel& out) {
  if (name == "info")
    out = LogLevel::Info;
  else if (name == "warning")
    out = LogLevel::Warning;
  else if (name == "error")
    out = LogLevel::Error;
  else
    return false;
  return true;
}

bool OpenFile(const std::string& path) {
  const int fd = OpenPrivateFile(path);
  if (fd < 0) {
    // Saved at once, since writing the warning may change errno.
    const int err = errno;
    Warning("Cannot open log file {}: {}", path,
            err == ELOOP ? "it is a symbolic link" : std::strerror(err));
    return false;
  }
  auto sink = std::make_shared<FileSink>(fd);
  // Set on this sink alone; the logger's set_pattern would change the console's format too.
  sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%L] %v");
  State().logger->sinks().push_back(sink);
  return true;
}

void SetConsole(bool on) {
  LogState& s = State();
  // Without this check a second SetConsole(true) would insert the sink twice and print each line
  // twice.
  if (on == s.consoleOn) return;
  s.consoleOn = on;
  auto& sinks = s.logger->sinks();
  if (on) {
    sinks.insert(sinks.begin(), s.console);
  } else {
    sinks.erase(std::remove(sinks.begin(), sinks.end(), s.console), sinks.end());
  }
}

}  // namespace log

LogCapture::LogCapture() {
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  auto& c = State().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Has(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text == text; });
}

bool LogCapture::Contains(std::string_view part) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace hush
