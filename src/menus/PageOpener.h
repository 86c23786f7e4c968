#pragma once
// Opens a web page or a local HTML page in the desktop's browser: the opener program
// (xdg-open) is started directly with the address as its one argument, never through a
// shell, and only for file: and https: addresses. Headless runs log the address and start
// nothing unless a program has been set explicitly (tests).

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/EngineSystem.h"

namespace hush {

class PageOpener : public EngineSystem {
 public:
  explicit PageOpener(Engine& engine);
  ~PageOpener() override;

  /// True when `url` may be opened: "file:" or "https:" followed by something, no control
  /// characters or spaces, at most 2048 bytes.
  static bool Allowed(std::string_view url);
  /// "file://" + the absolute path of content/<relative>, percent-encoded.
  std::string ContentPage(std::string_view relative) const;
  /// Opens `url`; false (logged) when it is refused or the opener cannot be started.
  bool Open(std::string_view url);
  /// Opens a page a scene names: an "https:" address as it stands, else a file under the
  /// content folder's "pages" (links resolved). Anything else is refused with one log line.
  bool OpenPage(std::string_view page);

  /// The program started for a page ("xdg-open"), looked up on PATH; setting it also makes
  /// headless runs start it.
  void SetProgram(std::string program);
  const std::string& program() const { return program_; }
  /// Addresses opened so far (refused ones are not listed).
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  void Reap();
  std::string program_ = "xdg-open";
  bool spawnHeadless_ = false;
  std::vector<std::string> opened_;
  std::vector<int> children_;
};

}  // namespace hush
