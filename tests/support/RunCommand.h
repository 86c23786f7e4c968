#pragma once
// Runs a shell command line, as a player or CI would run `hush` or a script.

#include <string>

namespace hush::test {

struct CommandResult {
  int status;       // exit status; -1 when killed by a signal
  std::string out;  // stdout and stderr together
};

/// Runs `command` through /bin/sh and waits for it; output is captured through a file.
CommandResult RunCommand(const std::string& command);
/// Quotes one word for the shell.
std::string ShellQuote(const std::string& word);
/// The build folder (where `hush` is).
std::string BuildDir();
/// A new empty folder under the system's temporary folder, named after `what`.
std::string MakeTempDir(const char* what);

}  // namespace hush::test
