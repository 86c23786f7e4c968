// The menus' alpha faders: a sprite's (only its newest fade runs) and a canvas image's (fades
// overlap), on a real scene.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "app/Modules.h"
#include "menus/FadeTo.h"
#include "menus/FadeToImage.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"

namespace hush::test {
namespace {

// Both start transparent in a colour whose red, green and blue must survive every fade.
constexpr const char* kFadeScene = R"({"scene": "T", "objects": [
  {"name": "Symbol", "components": [{"type": "SpriteRenderer", "color": [0.2, 0.4, 0.6, 0]},
    {"type": "FadeTo", "time": 0.5, "minAlpha": 0.1, "maxAlpha": 0.9}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "Image", "color": [0.2, 0.4, 0.6, 0]},
      {"type": "FadeToImage", "_Image": {"ref": "/Canvas/Panel", "component": "Image"},
       "time": 0.5, "minAlpha": 0.1, "maxAlpha": 0.9}]}]}]})";

class FadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes(w->types());
    ASSERT_TRUE(w.Load(kFadeScene));
    sprite = w.Find("/Symbol")->GetComponent<FadeTo>();
    image = w.Find("/Canvas/Panel")->GetComponent<FadeToImage>();
    ASSERT_TRUE(sprite && image);
  }
  Color SpriteColor() { return w.Find("/Symbol")->GetComponent<SpriteRenderer>()->color; }
  Color ImageColor() { return w.Find("/Canvas/Panel")->GetComponent<UiImage>()->color; }
  static void ExpectKeptColour(const Color& c) {
    EXPECT_FLOAT_EQ(c.x, 0.2f);
    EXPECT_FLOAT_EQ(c.y, 0.4f);
    EXPECT_FLOAT_EQ(c.z, 0.6f);
  }
  TestWorld w;
  FadeTo* sprite = nullptr;
  FadeToImage* image = nullptr;
};

TEST_F(FadeTest, AFadeStepsThroughAndEndsExactlyOnItsLimit) {
  // Before the image's Start: the colour it keeps is the image's, not the default white.
  image->setMaxAlpha();
  sprite->setMaxAlpha();
  w.Seconds(0.25f);
  EXPECT_GT(SpriteColor().w, 0.3f);
  EXPECT_LT(SpriteColor().w, 0.7f);
  EXPECT_GT(ImageColor().w, 0.3f);
  EXPECT_LT(ImageColor().w, 0.7f);
  EXPECT_TRUE(sprite->busy_);
  w.Seconds(0.4f);
  EXPECT_FLOAT_EQ(SpriteColor().w, 0.9f);
  EXPECT_FLOAT_EQ(ImageColor().w, 0.9f);
  EXPECT_FALSE(sprite->busy_);
  ExpectKeptColour(SpriteColor());
  ExpectKeptColour(ImageColor());
  sprite->time = image->time = 0;  // no time: the limit at once
  sprite->setMinAlpha();
  image->setMinAlpha();
  w.Frames(2);
  EXPECT_FLOAT_EQ(SpriteColor().w, 0.1f);
  EXPECT_FLOAT_EQ(ImageColor().w, 0.1f);
}

// Fading in, then out 0.1 s later: the sprite's fade in stops there, the image's runs on and
// writes last.
TEST_F(FadeTest, TheSpritesNewestFadeWinsWhileTheImagesFadesOverlap) {
  w.Frames(1);
  sprite->setMaxAlpha();
  image->setMaxAlpha();
  w.Seconds(0.1f);
  sprite->setMinAlpha();
  image->StartRoutine(image->FadeToAlpha(0.1f, 0.1f));
  w.Seconds(0.6f);
  EXPECT_FLOAT_EQ(SpriteColor().w, 0.1f);
  EXPECT_FLOAT_EQ(ImageColor().w, 0.9f);
}

TEST_F(FadeTest, TheLoopFadesInThenOutAndInAgain) {
  w.Frames(1);
  sprite->time = 0.2f;
  sprite->StartRoutine(sprite->AutoLoop());
  w.Seconds(0.17f);
  EXPECT_GT(SpriteColor().w, 0.7f) << "fading in from transparent";
  w.Seconds(0.18f);
  EXPECT_LT(SpriteColor().w, 0.3f) << "fading out after one time";
  w.Seconds(0.25f);
  EXPECT_GT(SpriteColor().w, 0.5f) << "and in again";
  ExpectKeptColour(SpriteColor());
}

}  // namespace
}  // namespace hush::test
