#include "platform/base/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hush {

namespace {

// Closes the descriptor on every return path.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool ReadTextFile(const std::string& path, std::string& out) {
  std::string error;
  return ReadTextFile(path, out, error);
}

bool ReadTextFile(const std::string& path, std::string& out, std::string& error) {
  // Non-blocking, so that opening a named pipe returns at once instead of waiting for a writer;
  // the type is then checked on the open file, not on a name that may change in between.
  Fd f;
  f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (f.fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "a directory, not a file" : "not a regular file";
    return false;
  }
  constexpr size_t kMiB = size_t{1} << 20;
  const std::string tooLarge = "larger than " + std::to_string(kMaxTextFileBytes / kMiB) + " MiB";
  if (static_cast<unsigned long long>(st.st_size) > kMaxTextFileBytes) {
    error = tooLarge;
    return false;
  }
  std::string text;
  text.resize(static_cast<size_t>(st.st_size));
  size_t used = 0;
  // Read until the end rather than trusting the size: the file may grow or shrink meanwhile.
  for (;;) {
    if (used == text.size()) {
      if (text.size() > kMaxTextFileBytes) {
        error = tooLarge;
        return false;
      }
      text.resize(text.size() + 4096);
    }
    const ssize_t n = ::read(f.fd, text.data() + used, text.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  text.resize(used);
  out = std::move(text);
  return true;
}

}  // namespace hush
