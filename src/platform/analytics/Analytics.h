#pragma once
// Usage analytics as a local service: custom events are appended, one JSON line each, to
// <data dir>/analytics.jsonl, and only while collection is switched on. Off by default;
// the settings object switches it off again before the first scene.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/EngineSystem.h"

namespace hush {

class Analytics : public EngineSystem {
 public:
  explicit Analytics(Engine& engine) : EngineSystem(engine) {}

  /// Collect usage events at all.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  /// Add device statistics (model, memory) to the events.
  bool deviceStats() const { return deviceStats_; }
  void SetDeviceStats(bool on) { deviceStats_ = on; }
  /// Start collecting as soon as the game starts.
  bool initializeOnStartup() const { return initializeOnStartup_; }
  void SetInitializeOnStartup(bool on) { initializeOnStartup_ = on; }
  /// Keep no per-user identifiers.
  bool limitUserTracking() const { return limitUserTracking_; }
  void SetLimitUserTracking(bool on) { limitUserTracking_ = on; }
  /// Report frame times and crashes.
  bool performanceReporting() const { return performanceReporting_; }
  void SetPerformanceReporting(bool on) { performanceReporting_ = on; }

  /// Records a named event; true when it was written (collection on and the file writable).
  bool CustomEvent(std::string_view name);
  /// Events asked for since start, written or not.
  int64_t eventsRequested() const { return requested_; }
  /// Name of the last event asked for.
  const std::string& lastEvent() const { return lastEvent_; }
  /// The file events go to ("" without a data directory).
  std::string filePath() const;

 private:
  bool enabled_ = false;
  bool deviceStats_ = false;
  bool initializeOnStartup_ = false;
  bool limitUserTracking_ = true;
  bool performanceReporting_ = false;
  int64_t requested_ = 0;
  std::string lastEvent_;
};

}  // namespace hush
