#include "platform/base/DataDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace hush {

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/hush";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/hush";
  return "hush-data";
}

bool CreatePrivateDir(const std::string& dir, std::error_code& ec) {
  namespace fs = std::filesystem;
  ec.clear();
  if (fs::is_directory(dir, ec)) return true;
  const fs::path parent = fs::path(dir).lexically_normal().parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) return false;
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    ec = std::error_code(errno, std::generic_category());
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    return false;
  }
  // mkdir's mode passes through the umask, which may take the owner's own bits away.
  ::chmod(dir.c_str(), 0700);
  return true;
}

int OpenPrivateFile(const std::string& path) {
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  // A file left by an older run (or made under a loose umask) is narrowed to its owner.
  if ((st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
  ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
  return fd;
}

}  // namespace hush
