// Two headless runs of the light gallery with the same --seed dump the same light colours and
// intensities at the same times; another seed does not.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "RunnerDump.h"

namespace hush::test {
namespace {

using nlohmann::json;

/// Every Light's fields per dump time, keyed by object path.
json LightsAt(uint64_t seed) {
  const std::string dir = MakeTempDir("lights");
  const RunnerResult r = RunHush("--headless --scene LightGallery --seconds 3.5 --seed " +
                                     std::to_string(seed) + " --dump-at 1.3 --dump-at 3.1",
                                 dir);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(r.status, 0) << r.out;
  json out = json::array();
  for (const json& at : r.dumps) {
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
  const json a = LightsAt(41);
  const json b = LightsAt(41);
  const json c = LightsAt(42);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_GE(a[0]["lights"].size(), 20u);
  EXPECT_EQ(a, b);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_NE(a[1]["lights"], c[1]["lights"]) << "the random effects follow the seed";
}

}  // namespace
}  // namespace hush::test
