// Starting the real `hush` binary the ways a player does: copied or installed somewhere else
// and run from another folder, pointed at its content, or started where no display exists.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunCommand.h"

namespace hush::test {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, so copies of the game never meet.
fs::path Scratch() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path d = fs::path(::testing::TempDir()) /
                     ("hush-launch-" + std::to_string(::getpid()) + "-" + info->name());
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Puts the binary at `exe` (and the checkout's content at `content`, unless empty).
void Install(const fs::path& exe, const fs::path& content) {
  fs::create_directories(exe.parent_path());
  fs::copy_file(fs::path(BuildDir()) / "hush", exe);
  if (content.empty()) return;
  fs::create_directories(content.parent_path());
  fs::copy(HUSH_CONTENT_DIR, content, fs::copy_options::recursive);
}

// Runs from the filesystem root, so nothing is found through the working folder.
CommandResult RunFromRoot(const fs::path& exe, const std::string& args, const fs::path& scratch) {
  return RunCommand("cd / && " + ShellQuote(exe.string()) + " " + args + " --data-dir " +
                    ShellQuote((scratch / "data").string()));
}

TEST(Launch, TheGameRunsFromAnywhereBesideItsContentOrInstalled) {
  const fs::path d = Scratch();
  struct Layout {
    const char* what;
    fs::path exe, content;
  };
  const Layout layouts[] = {
      {"copied beside content/", d / "copied" / "hush", d / "copied" / "content"},
      {"installed with share/hush", d / "usr" / "bin" / "hush", d / "usr" / "share" / "hush"},
  };
  for (const Layout& l : layouts) {
    Install(l.exe, l.content);
    const CommandResult r = RunFromRoot(l.exe, "--headless --scene SandboxRoom --frames 3", d);
    EXPECT_EQ(r.status, 0) << l.what << "\n" << r.out;
    EXPECT_NE(r.out.find("Scene loaded: SandboxRoom"), std::string::npos) << l.what << "\n"
                                                                          << r.out;
    EXPECT_EQ(r.out.find("Text: cannot open font"), std::string::npos) << l.what << "\n" << r.out;
  }
}

TEST(Launch, AnExplicitContentFolderWinsAndIsTheOnlyOneTried) {
  const fs::path d = Scratch();
  Install(d / "game" / "hush", d / "game" / "content");
  // A folder of its own with one scene the game's content does not have.
  const fs::path own = d / "own";
  fs::create_directories(own / "scenes");
  fs::copy_file(fs::path(HUSH_CONTENT_DIR) / "project.json", own / "project.json");
  std::ofstream(own / "scenes" / "OnlyHere.json")
      << R"({"scene": "OnlyHere", "objects": [{"name": "Marker"}]})";

  CommandResult r = RunFromRoot(
      d / "game" / "hush",
      "--headless --scene OnlyHere --frames 2 --content-dir " + ShellQuote(own.string()), d);
  EXPECT_EQ(r.status, 0) << r.out;

  // A wrong folder is an error naming it, not a quiet fall back to the game's own content.
  const fs::path wrong = d / "no-such-content";
  r = RunFromRoot(
      d / "game" / "hush",
      "--headless --scene SandboxRoom --frames 2 --content-dir " + ShellQuote(wrong.string()), d);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("no content folder"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(wrong.string()), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Scene loaded"), std::string::npos) << r.out;
}

TEST(Launch, WithoutContentTheErrorNamesEveryPlaceLookedAt) {
  const fs::path d = Scratch();
  Install(d / "alone" / "hush", {});
  const CommandResult r = RunFromRoot(d / "alone" / "hush", "--headless --scene SandboxRoom", d);
  EXPECT_EQ(r.status, 2) << r.out;
  for (const fs::path& place : {d / "share" / "hush", d / "alone" / "content", d / "content"}) {
    EXPECT_NE(r.out.find(place.string()), std::string::npos) << place << "\n" << r.out;
  }
  EXPECT_NE(r.out.find("--content-dir"), std::string::npos) << r.out;
}

// A DISPLAY naming an X server that is not there: SDL would fall back to its invisible
// driver and the game would run unseen at full speed.
TEST(Launch, ADisplayThatCannotBeOpenedIsNoDisplay) {
  const std::string exe = ShellQuote(BuildDir() + "/hush");
  const std::string data = ShellQuote((Scratch() / "data").string());
  for (const char* env : {"env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:193",
                          "env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen DISPLAY=:193"}) {
    const CommandResult r = RunCommand(std::string(env) + " timeout 20 " + exe +
                                       " --scene SandboxRoom --data-dir " + data);
    EXPECT_EQ(r.status, 2) << env << "\n" << r.out;
    EXPECT_NE(r.out.find("no display found"), std::string::npos) << env << "\n" << r.out;
    EXPECT_EQ(r.out.find("Scene loaded"), std::string::npos) << env << "\n" << r.out;
  }
}

TEST(Launch, PlayTakesItsHeadlessPathWhenTheDisplayCannotBeOpened) {
  const fs::path checkout = fs::path(HUSH_CONTENT_DIR).parent_path();
  const CommandResult r =
      RunCommand("env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:193 PLAY_SECONDS=0.2 BUILD=" +
                 ShellQuote(BuildDir()) + " HOME=" + ShellQuote(Scratch().string()) +
                 " XDG_DATA_HOME= " + ShellQuote((checkout / "scripts" / "play").string()));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("no display found"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("running the MainMenu scene headless"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("hush: scene MainMenu"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace hush::test
