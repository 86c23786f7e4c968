/*
 * Sends each log line to the registered captures and then to one spdlog logger, whose sinks are
 * stderr and any opened log files. All of it shares a single state object built on first use.
 * Neither the capture list nor the _st sinks take a lock, so calls must not overlap between
 * threads.
 */
#include "platform/base/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace hush {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  // Held apart from the logger so the same sink can be put back after the console was switched
  // off.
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

LogState& State() {
  static LogState state;
  return state;
}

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
  // Captures come before the level filter: with the level at Error they still receive Info lines.
  for (LogCapture* c : s.captures) c->Append(level, text);
  // The text is passed as an argument, so braces in it are not read as format fields.
  s.logger->log(ToSpd(level), "{}", text);
}

void SetLevel(LogLevel level) {
  State().logger->set_level(ToSpd(level));
}

// Names match exactly, in lower case; `out` keeps its value when none does.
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
  try {
    // False means append, so lines from earlier runs stay in the file.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, false);
    // Set on the sink itself, because the logger's pattern reached only the sinks present when it
    // was set.
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%L] %v");
    State().logger->sinks().push_back(sink);
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    Warning("Cannot open log file {}: {}", path, e.what());
    return false;
  }
}

void SetConsole(bool on) {
  LogState& s = State();
  // Without this, switching on twice would insert the console sink again and print each line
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
  // The list holds plain pointers, so the destructor must take this one out before Write runs
  // again.
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  auto& c = State().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Has(std::string_view text) const {
  // Has and Count compare whole lines, while Contains accepts a part of one.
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
