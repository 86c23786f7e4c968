/*
 * Runs shell commands for tests by sending their output to a temporary file and reading it back,
 * with helpers for quoting and folders.
 */
#include "RunCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace hush::test {

CommandResult RunCommand(const std::string& command) {
  static int counter = 0;
  const std::filesystem::path out =
      std::filesystem::path(::testing::TempDir()) /
      ("hush-cmd-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".txt");
  // The parentheses make the redirections cover the whole command, so "a; b" has the output of
  // both captured.
  const std::string line = "(" + command + ") > " + ShellQuote(out.string()) + " 2>&1";
  const int raw = std::system(line.c_str());
  std::ifstream in(out);
  std::stringstream ss;
  ss << in.rdbuf();
  std::error_code ec;
  std::filesystem::remove(out, ec);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ss.str()};
}

std::string ShellQuote(const std::string& word) {
  std::string q = "'";
  // A single quote closes the quoted string, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string BuildDir() {
  const char* dir = std::getenv("HUSH_BUILD_DIR");
  return dir ? dir : ".";
}

std::string MakeTempDir(const char* what) {
  std::string t =
      (std::filesystem::temp_directory_path() / (std::string("hush-") + what + "-XXXXXX")).string();
  // mkdtemp replaces the X's inside t's own buffer, so t names the created folder afterwards.
  if (!mkdtemp(t.data())) throw std::runtime_error("cannot make a temporary folder from " + t);
  return t;
}

}  // namespace hush::test
