/*
 * Builds one canvas per test and follows text fades by stepping game time and reading colour
 * alpha. A subtitle rises to 0.85 in 0.6 s, holds until 3.6 s and is gone at 4.2 s, with its
 * backing image following at 0.6 of the text's alpha. FadeTextAndPanel instead runs to an exact
 * end over a duration the caller gives, and the underline only switches its text on and off.
 */
#include <gtest/gtest.h>

#include "EventsWorld.h"
#include "events/FadeTextAndPanel.h"
#include "events/Subtitle.h"
#include "events/Underline.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "roles/UnderlineRole.h"

namespace hush::test {
namespace {

// The objects are set up for separate tests. Subtitle starts red and opaque to show that the
// component resets it, Words sits under the Panel image it fades with, and Bare has a Subtitle but
// no Text.
const char* kCanvas = R"({"name": "Canvas", "components": [
    {"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
  {"name": "Backing", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0, 0, 0, 1]}]},
  {"name": "Subtitle", "components": [{"type": "RectTransform"},
      {"type": "Text", "color": [1, 0, 0, 1]},
      {"type": "Subtitle", "backing": {"ref": "/Canvas/Backing", "component": "Image"}}]},
  {"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image"}], "children": [
      {"name": "Words", "components": [{"type": "RectTransform"},
          {"type": "Text", "color": [0.8, 0.7, 0.6, 0]}, {"type": "FadeTextAndPanel"}]}]},
  {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "Underline"}]},
  {"name": "Bare", "components": [{"type": "Subtitle"}]}]})";

class TextTest : public ::testing::Test {
 protected:
  // A failed assertion in SetUp skips the test body, so the tests can use the canvas objects
  // without checking that the level loaded.
  void SetUp() override { ASSERT_TRUE(e.Load(1, {kCanvas})); }
  Text* text(const char* path) { return e.w.Get<Text>(path); }
  float alpha() { return text("/Canvas/Subtitle")->color.w; }
  EventsWorld e;
};

TEST_F(TextTest, ASubtitleFadesInHoldsAndFadesOutInFourPointTwoSeconds) {
  auto* sub = e.w.Get<Subtitle>("/Canvas/Subtitle");
  // The scene gives this text alpha 1, so zero here shows that the component hides it before the
  // first line arrives.
  EXPECT_FLOAT_EQ(alpha(), 0);
  sub->NewSubtitle("You hear her.");
  EXPECT_EQ(text("/Canvas/Subtitle")->text, "You hear her.");
  e.w.Seconds(0.3f);
  // Half of the 0.6 s fade-in has passed, so alpha is about half of 0.85, or 0.425. The tolerance
  // covers a frame's step.
  EXPECT_NEAR(alpha(), 0.85f * 0.5f, 0.03f);
  const Color c = text("/Canvas/Subtitle")->color;
  EXPECT_EQ(Vec3(c), Vec3(1, 1, 1)) << "subtitles are white";
  EXPECT_NEAR(e.w.Get<UiImage>("/Canvas/Backing")->color.w, alpha() * 0.6f, 1e-5)
      << "the backing follows the line";
  e.w.Seconds(1.0f);
  EXPECT_LT(alpha(), 0.85f) << "the fade stops one step short";
  EXPECT_GT(alpha(), 0.8f);
  e.w.Seconds(2.6f);  // 3.9 s
  // Fading out began at 3.6 s, so at 3.9 s it is halfway and alpha is again near 0.425.
  EXPECT_LT(alpha(), 0.5f);
  EXPECT_GT(alpha(), 0.0f);
  e.w.Seconds(0.4f);  // 4.3 s
  EXPECT_FLOAT_EQ(alpha(), 0);
  EXPECT_FLOAT_EQ(e.w.Get<UiImage>("/Canvas/Backing")->color.w, 0);
}

TEST_F(TextTest, ANewLineMidFadeReplacesTheOldOneAtOnceFromZero) {
  auto* sub = e.w.Get<Subtitle>("/Canvas/Subtitle");
  sub->NewSubtitle("First.");
  e.w.Seconds(1.0f);
  sub->NewSubtitle("Second.");
  EXPECT_EQ(text("/Canvas/Subtitle")->text, "Second.");
  EXPECT_FLOAT_EQ(alpha(), 0);
  // The first line's fade-out (due at 3.6 s) never comes: at 4.0 s the second still holds.
  e.w.Seconds(3.0f);
  EXPECT_GT(alpha(), 0.8f);
  // The second line is now 4.3 s old, just past its own 4.2 s, which shows that its timing
  // restarted when it replaced the first.
  e.w.Seconds(1.3f);
  EXPECT_FLOAT_EQ(alpha(), 0);
  // Replaced during its own fade-out.
  sub->NewSubtitle("Third.");
  e.w.Seconds(3.9f);
  sub->NewSubtitle("Fourth.");
  EXPECT_FLOAT_EQ(alpha(), 0);
  e.w.Seconds(1.0f);
  // The third line was 0.3 s into its fade-out when replaced. If that fade still ran, it would
  // pull the fourth line's alpha down here.
  EXPECT_GT(alpha(), 0.8f);
}

TEST_F(TextTest, UnderTheMenuTimeScaleASubtitleFadesSlowlyButFades) {
  e.w->clock().SetTimeScale(1e-5f);
  e.w.Get<Subtitle>("/Canvas/Subtitle")->NewSubtitle("Slow.");
  for (int i = 0; i < 1000; ++i) e.w->Frame(kTestDt);
  // 1000 frames of 0.02 s are 2e-4 s of game time: 0.85 x 2e-4 / 0.6 of the way.
  EXPECT_NEAR(alpha(), 0.85f * 2e-4f / 0.6f, 2e-5f);
  // The expected value is only about 2.8e-4, so this separately rules out a fade that rounds down
  // to no movement at all.
  EXPECT_GT(alpha(), 0.0f);
}

TEST_F(TextTest, TextAndPanelFadeTogetherAndEndExactly) {
  auto* f = e.w.Get<FadeTextAndPanel>("/Canvas/Panel/Words");
  // The scene sets no myImg, so the component has to find the image on its parent by itself.
  ASSERT_EQ(f->myImg.get(), e.w.Get<UiImage>("/Canvas/Panel"));
  f->ShowtTxt(0.5f);
  e.w.Seconds(0.25f);
  const float mid = text("/Canvas/Panel/Words")->color.w;
  EXPECT_NEAR(mid, 0.5f, 0.05f);
  EXPECT_EQ(e.w.Get<UiImage>("/Canvas/Panel")->color, text("/Canvas/Panel/Words")->color)
      << "the panel takes the text's colour";
  e.w.Seconds(0.3f);
  // At 0.55 s the 0.5 s fade is over and alpha must be exactly 1, unlike a subtitle, which stops
  // just short of its peak.
  EXPECT_FLOAT_EQ(text("/Canvas/Panel/Words")->color.w, 1);
  f->HideTxt(0.5f);
  e.w.Seconds(0.52f);
  EXPECT_FLOAT_EQ(text("/Canvas/Panel/Words")->color.w, 0);
  EXPECT_FLOAT_EQ(e.w.Get<UiImage>("/Canvas/Panel")->color.w, 0);
  // Only alpha is faded; the authored red value of 0.8 survives both directions.
  EXPECT_FLOAT_EQ(text("/Canvas/Panel/Words")->color.x, 0.8f);
}

TEST_F(TextTest, TheUnderlineIsTheLabelTheInteractionControllerDrives) {
  // The label is looked up by its role, the same interface the calls below go through, and not by
  // the Underline type.
  UnderlineRole* u = RoleOn<UnderlineRole>(e.w.Find("/Canvas/Label"));
  ASSERT_NE(u, nullptr);
  u->UpdateText("Door");
  u->HideText();
  EXPECT_EQ(text("/Canvas/Label")->text, "Door");
  // Hiding disables the Text component and leaves its string alone, so ShowText() brings the same
  // words back.
  EXPECT_FALSE(text("/Canvas/Label")->enabled());
  u->ShowText();
  EXPECT_TRUE(text("/Canvas/Label")->enabled());
}

TEST_F(TextTest, ASubtitleWithoutTextWarnsOnceAndIgnoresLines) {
  EXPECT_TRUE(e.log.Contains("Subtitle on /Canvas/Bare has no Text"));
  // There is no text to write to, so the check is that the call and the following frames run
  // without a crash.
  e.w.Get<Subtitle>("/Canvas/Bare")->NewSubtitle("Nobody reads this.");
  e.w.Frames(2);
}

}  // namespace
}  // namespace hush::test
