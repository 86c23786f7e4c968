// Every scene the game can be sent to has a file: the names in the code's load calls and
// scene fields, and those the scene files and templates name in their load fields and calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace hush::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Read(const fs::path& p) {
  std::stringstream ss;
  ss << std::ifstream(p).rdbuf();
  return ss.str();
}

// Fields that hold a scene to load, and methods whose string argument is one.
bool SceneField(const std::string& key) {
  return key == "_LevelName" || key == "newGameScene" || key == "mainMenuScene" ||
         key == "headsetMenuScene";
}
bool SceneCall(const std::string& call) {
  return call == "Stages.LoadLevel" || call == "OnStartLoadLevel.LoadLevel";
}

void Collect(const json& j, std::set<std::string>& names) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (SceneField(it.key()) && it->is_string()) names.insert(it->get<std::string>());
      Collect(*it, names);
    }
    if (j.contains("call") && j["call"].is_string() && SceneCall(j["call"]) && j.contains("args"))
      for (const json& a : j["args"])
        if (a.is_string()) names.insert(a.get<std::string>());
  } else if (j.is_array()) {
    for (const json& e : j) Collect(e, names);
  }
}

TEST(SceneNames, EverySceneTheGameLoadsHasAFile) {
  const fs::path root = fs::path(HUSH_CONTENT_DIR).parent_path();
  std::set<std::string> names;
  // In the code: literals passed to a load, ternaries inside one, and defaults of scene fields.
  const std::regex load(R"((?:LoadLevel|LoadScene|LoadSceneAsync|Leave)\(([^;]*)\))");
  const std::regex field(R"((?:Scene|scene|kLevel\w*)\s*=\s*"([A-Za-z_0-9]+)\")");
  const std::regex literal(R"re("([A-Z][A-Za-z_0-9]+)")re");
  for (const auto& e : fs::recursive_directory_iterator(root / "src")) {
    if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
    const std::string text = Read(e.path());
    for (std::sregex_iterator m(text.begin(), text.end(), load), end; m != end; ++m) {
      const std::string args = (*m)[1];
      for (std::sregex_iterator l(args.begin(), args.end(), literal); l != end; ++l)
        names.insert((*l)[1]);
    }
    for (std::sregex_iterator m(text.begin(), text.end(), field), end; m != end; ++m)
      names.insert((*m)[1]);
  }
  for (const char* dir : {"scenes", "templates"}) {
    for (const auto& e : fs::recursive_directory_iterator(root / "content" / dir)) {
      if (e.path().extension() != ".json") continue;
      const json j = json::parse(Read(e.path()), nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << e.path();
      Collect(j, names);
    }
  }
  // The scan found the ones everybody knows, so it is not looking at nothing.
  for (const char* known : {"MainMenu", "Oculus_MainMenu", "Level_1", "Level_2", "Level_End_Death",
                            "Level_End_FullGame"})
    EXPECT_TRUE(names.count(known)) << known << " not found by the scan";
  std::set<std::string> files;
  for (const auto& e : fs::directory_iterator(root / "content" / "scenes")) {
    const json j = json::parse(Read(e.path()), nullptr, false);
    if (j.is_object() && j.contains("scene")) files.insert(j["scene"].get<std::string>());
  }
  for (const std::string& n : names)
    EXPECT_TRUE(files.count(n)) << "the game loads \"" << n << "\" but no scene file is named so";
}

}  // namespace
}  // namespace hush::test
