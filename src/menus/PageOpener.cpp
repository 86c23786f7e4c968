#include "menus/PageOpener.h"

#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace hush {

PageOpener::PageOpener(Engine& engine) : EngineSystem(engine) {}

PageOpener::~PageOpener() {
  // The opener hands the page to the browser and exits; do not leave it a zombie.
  for (int pid : children_) waitpid(pid, nullptr, 0);
}

bool PageOpener::Allowed(std::string_view url) {
  if (url.size() > 2048) return false;
  for (char ch : url) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control characters.
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return false;
  }
  for (std::string_view scheme : {std::string_view("file:"), std::string_view("https:")}) {
    // The address must be longer than the scheme, so "https:" alone is refused. The comparison is
    // case-sensitive.
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}

std::string PageOpener::ContentPage(std::string_view relative) const {
  std::error_code ec;
  std::filesystem::path p =
      std::filesystem::absolute(std::filesystem::path(engine().config().contentDir) / relative, ec);
  const std::string path = p.lexically_normal().string();
  std::string url = "file://";
  constexpr char kHex[] = "0123456789ABCDEF";
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || std::strchr("/-._~", ch)) {
      url += ch;
    } else {
      url += '%';
      // The high four bits give the first digit and the low four the second: a space, 0x20,
      // becomes "%20".
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

bool PageOpener::OpenPage(std::string_view page) {
  if (page.rfind("https:", 0) == 0) return Open(page);
  // The scene's text is joined to the content folder: an absolute path, "../" or a link out
  // would hand any file of the player to the desktop's opener.
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path pages = fs::weakly_canonical(fs::path(engine().config().contentDir) / "pages", ec);
  const fs::path target =
      ec ? fs::path() : fs::weakly_canonical(fs::path(engine().config().contentDir) / page, ec);
  const fs::path inside = ec ? fs::path() : target.lexically_relative(pages);
  if (page.empty() || fs::path(page).is_absolute() || inside.empty() || *inside.begin() == ".." ||
      inside == ".") {
    log::Warning("Open page: refused \"{}\": not one of the game's pages",
                 std::string(page.substr(0, 200)));
    return false;
  }
  return Open(ContentPage(page));
}

void PageOpener::SetProgram(std::string program) {
  program_ = std::move(program);
  spawnHeadless_ = true;
}

void PageOpener::Reap() {
  // With WNOHANG, waitpid returns 0 while the child still runs. Any other result, an error
  // included, drops the entry.
  std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool PageOpener::Open(std::string_view url) {
  Reap();
  if (!Allowed(url)) {
    log::Warning("Open page: refused \"{}\": only file: and https: addresses are opened",
                 std::string(url.substr(0, 200)));
    return false;
  }
  const std::string address(url);
  log::Info("Open page: {}", address);
  opened_.push_back(address);
  if (engine().config().headless && !spawnHeadless_) return true;
#ifdef __EMSCRIPTEN__
  // In the browser a page opens in a tab of its own; the game's file system is not the
  // browser's, so its local pages have no address there.
  if (!address.starts_with("https:")) {
    log::Warning("Open page: {} is not reachable from the browser", address);
    return false;
  }
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, address.c_str());
  return true;
#else
  // argv[1] is the address itself: no shell ever sees it, so nothing in it is interpreted.
  std::string program = program_;
  char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    log::Warning("Open page: cannot start {}: {}", program, std::strerror(err));
    return false;
  }
  children_.push_back(pid);
  return true;
#endif
}

}  // namespace hush
