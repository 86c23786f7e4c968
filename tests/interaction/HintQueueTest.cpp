// The control hints wait their turn on the subtitle: each shows its whole time, in order, even
// when the next one is already due.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InteractionWorld.h"
#include "platform/ui/Text.h"

namespace hush::test {
namespace {

const char* kCanvas = R"({"name": "Canvas", "components": [
    {"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
  {"name": "Subtitle", "components": [{"type": "RectTransform"}, {"type": "Text"},
      {"type": "Subtitle"}, {"type": "ControlHints", "walkDelay": 0.1}]}]})";

// Something usable is in focus from the first frame, so the act hint is due before the walk
// hint: the walk line still comes first and is held before the act line replaces it.
TEST(ControlHintQueue, ALineDueEarlyWaitsForTheOneOnScreen) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({kCanvas, BoxAt("Thing", 1.0f, "Interactable",
                                     R"(, {"type": "Interactable", "_PermanentUnlock": false})")}));
  const Text* text = w.Get<Text>("/Canvas/Subtitle");
  ASSERT_NE(text, nullptr);
  struct Shown {
    std::string line;
    double from, to;  // game time, seconds
  };
  std::vector<Shown> shown;
  for (int i = 0; i < 60 * 12; ++i) {
    w.Frames(1);
    if (text->color.w <= 0) continue;
    const double now = w.engine().clock().time();
    if (shown.empty() || shown.back().line != text->text) shown.push_back({text->text, now, now});
    shown.back().to = now;
  }
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].line.rfind("Walk with", 0), 0u) << shown[0].line;
  EXPECT_EQ(shown[1].line.rfind("Press", 0), 0u) << shown[1].line;
  // Fade in, hold and fade out take 4.2 s of game time.
  EXPECT_GT(shown[0].to - shown[0].from, 4.0);
}

}  // namespace
}  // namespace hush::test
