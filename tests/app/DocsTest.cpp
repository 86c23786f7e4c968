// The documentation's examples are real: the scene in docs/scene-format.md loads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestWorld.h"
#include "app/Modules.h"

namespace hush::test {
namespace {

// Cuts the first json block out of the page and loads it as a scene, so an example the loader
// refuses fails here.
TEST(Docs, TheSceneFormatExampleLoads) {
  const std::filesystem::path doc =
      std::filesystem::path(HUSH_CONTENT_DIR).parent_path() / "docs" / "scene-format.md";
  std::ifstream in(doc);
  ASSERT_TRUE(in) << doc;
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  const size_t start = text.find("```json\n");
  ASSERT_NE(start, std::string::npos) << "no example in " << doc;
  // The opening fence with its line break is 8 characters long, so the body starts at the first
  // character of the JSON; the search for the closing fence starts there too.
  const size_t body = start + 8;
  const size_t end = text.find("```", body);
  ASSERT_NE(end, std::string::npos);

  TestWorld w;
  RegisterAllTypes(w->types());
  ASSERT_TRUE(w.Load(text.substr(body, end - body), "scene-format.md"));
  w.Frames(2);
  EXPECT_NE(w.Find("/Lamp_1/Bulb"), nullptr) << "the template was not copied";
}

}  // namespace
}  // namespace hush::test
