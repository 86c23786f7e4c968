// Two headless runs of the light gallery with the same --seed dump the same light colours and
// intensities at the same times; another seed does not.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// Every Light's fields per dump time, keyed by object path.
json LightsAt(uint64_t seed, const std::string& tag) {
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("hush-lights-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path dump = dir / ("dump-" + tag + ".json");
  const char* build = std::getenv("HUSH_BUILD_DIR");
  const std::string cmd = std::string(build ? build : ".") +
                          "/hush --headless --scene LightGallery --seconds 3.5 --seed " +
                          std::to_string(seed) + " --dump " + dump.string() +
                          " --dump-at 1.3 --dump-at 3.1 --data-dir " + (dir / "data").string() +
                          " > " + (dir / "out.txt").string() + " 2>&1";
  const int raw = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
  std::ifstream in(dump);
  const json d = json::parse(in, nullptr, false);
  json out = json::array();
  if (!d.is_array()) return out;
  for (const json& at : d) {
    json lights = json::object();
    for (const json& o : at["objects"]) {
      for (const json& c : o["components"]) {
        if (c["type"] == "Light") lights[o["path"].get<std::string>()] = c["fields"];
      }
    }
    out.push_back({{"time", at["time"]}, {"lights", lights}});
  }
  return out;
}

TEST(LightSeed, TheSameSeedDumpsTheSameLightsAtTheSameTimes) {
  const json a = LightsAt(41, "a");
  const json b = LightsAt(41, "b");
  const json c = LightsAt(42, "c");
  ASSERT_EQ(a.size(), 2u);
  EXPECT_GE(a[0]["lights"].size(), 20u);
  EXPECT_EQ(a, b);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_NE(a[1]["lights"], c[1]["lights"]) << "the random effects follow the seed";
}

}  // namespace
