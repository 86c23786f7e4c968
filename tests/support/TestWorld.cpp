/*
 * Builds a headless engine on the test build's directories and steps it at a fixed rate.
 */
#include "TestWorld.h"

#include <gtest/gtest.h>

namespace hush::test {

EngineConfig TestWorld::DefaultConfig() {
  EngineConfig c;
  c.headless = true;
  c.contentDir = HUSH_CONTENT_DIR;
  c.dataDir = ::testing::TempDir();
  return c;
}

TestWorld::TestWorld(EngineConfig config) : engine_(std::move(config)) {}

bool TestWorld::Load(const std::string& json, const std::string& label) {
  const LoadResult r = engine_.scenes().LoadSceneText(json, label);
  // EXPECT, because gtest's ASSERT macros can't be used in a function that returns a value;
  // callers stop on the result.
  EXPECT_TRUE(r.ok) << r.error;
  return r.ok;
}

void TestWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_.Frame(kTestDt);
}

void TestWorld::Seconds(float seconds) {
  engine_.RunFor(seconds, kTestDt);
}

}  // namespace hush::test
