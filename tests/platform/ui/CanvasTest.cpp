/*
 * Runs canvas controls from scene JSON to their callbacks: a test loads a scene, injects mouse,
 * touch or gaze input, steps frames, and reads back what the controls did. Callbacks land on a
 * recorder component at "/Rec", which the scenes name by path and method, so its counters stand in
 * for game code. Injected input takes effect when frames run, so the order is load, one frame to
 * settle, inject, step, check. The rendering test compares pixels of offscreen frames instead, and
 * the scaling test calls a bare canvas with no world at all.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Image.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchJoystick.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace hush::test {

// Records what the canvas called on it.
class Recorder : public Behaviour {
  HUSH_COMPONENT(Recorder, Behaviour)
 public:
  int hits = 0;
  std::string last;
  std::vector<Vec3> vectors;
  std::vector<float> floats;
  void Hit(std::string_view who) {
    ++hits;
    // Copies the text into the recorder's own string, so the view passed in need not outlive the
    // call.
    last = who;
  }
  void Vector(Vec3 v) { vectors.push_back(v); }
  void Float(float f) { floats.push_back(f); }
  // The scenes call these methods by name, as in "Recorder.Hit", so the strings here and in the
  // JSON must change together.
  static void Reflect(TypeBuilder<Recorder>& t) {
    t.Method("Hit", &Recorder::Hit)
        .Method("Vector", &Recorder::Vector)
        .Method("Float", &Recorder::Float);
  }
};

namespace {

class CanvasTest : public ::testing::Test {
 protected:
  // Types must be registered before a test loads a scene that names them. The 800 x 600 resolution
  // is what the pixel positions in the mouse and touch tests are worked out from.
  void SetUp() override {
    RegisterRenderTypes(world_->types());
    RegisterUiTypes(world_->types());
    world_->types().Register<Recorder>();
    world_->System<DisplaySettings>().SetResolution(800, 600, false);
  }
  InputSystem& in() { return world_->System<InputSystem>(); }
  UiSystem& ui() { return world_->System<UiSystem>(); }
  // Looks the object up afresh on each call and dereferences it unchecked, so call it only after
  // loading a scene that has a "Rec" object at the root.
  Recorder& rec() { return *world_.Find("/Rec")->GetComponent<Recorder>(); }
  // Mouse click at a pixel: down this frame, up the next.
  void Click(Vec2 p) {
    in().InjectMousePosition(p);
    in().InjectMouseButton(0, true);
    in().InjectMouseButton(0, false, 1);
    // Two frames, one for the press and one for the delayed release, so the whole click has been
    // handled when this returns.
    world_.Frames(2);
  }
  TestWorld world_;
};

// A button element at (x, y) of size 200 x 100 in an 800 x 600 canvas, bottom-left anchored.
std::string ButtonJson(const std::string& name, int x, int y, const std::string& extra = "") {
  // The name doubles as the argument passed to Hit, so the recorder's last string tells which
  // button fired. The extra text is pasted inside the Button component right after onClick, so it
  // must begin with a comma. Neither string is escaped.
  return R"({ "name": ")" + name + R"(", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [)" +
         std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [200, 100] },
      { "type": "Image", "color": [1, 1, 1, 1] },
      { "type": "Button", "onClick": [ { "target": { "ref": "/Rec" }, "call": "Recorder.Hit", "args": [")" +
         name + R"("] } ] )" + extra + " } ] }";
}

// Takes the canvas's children as JSON objects separated by commas. The recorder sits beside the
// canvas, not under it, so switching the canvas off does not switch the recorder off too.
std::string CanvasScene(const std::string& children) {
  return R"({ "scene": "UI", "objects": [ { "name": "Rec", "components": [ { "type": "Recorder" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [ )" +
         children + "] } ]}";
}

TEST_F(CanvasTest, ClicksGoToTheTopmostElement) {
  // B overlaps A's right half and comes later, so it is on top; C is covered by an inert panel.
  ASSERT_TRUE(world_.Load(CanvasScene(ButtonJson("A", 0, 0) + "," + ButtonJson("B", 100, 0) + "," +
                                      ButtonJson("C", 400, 300) + R"(,
      { "name": "Panel", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [450, 300], "sizeDelta": [300, 300] },
        { "type": "Image", "color": [0, 0, 0, 0] } ] } )")));
  world_.Frames(1);
  struct Case {
    Vec2 at;
    int hits;
    const char* who;
  };
  // Hits are running totals, so the order of the rows matters: a click that reaches nobody repeats
  // the numbers of the row before. In x, A covers 0 to 200, B 100 to 300, C 400 to 600 and the
  // panel 450 to 750, so 420 is on C alone while 500 is on both C and the panel.
  const Case cases[] = {
      {{50, 50}, 1, "A"},    // only A there
      {{150, 50}, 2, "B"},   // both: B is on top
      {{420, 350}, 3, "C"},  // C's uncovered part
      {{500, 350}, 3, "C"},  // covered by the invisible panel: nobody
      {{700, 50}, 3, "C"},   // empty canvas
  };
  for (const Case& c : cases) {
    Click(c.at);
    EXPECT_EQ(rec().hits, c.hits) << c.at.x << "," << c.at.y;
    EXPECT_EQ(rec().last, c.who) << c.at.x << "," << c.at.y;
  }
  // Names what stopped the click at that point: the panel takes the ray although its image has
  // alpha 0.
  EXPECT_EQ(ui().RaycastScreen(Vec2(500, 350))->name(), "Panel");
}

TEST_F(CanvasTest, ReleaseOffTheButtonOrANonInteractableButtonDoesNotClick) {
  ASSERT_TRUE(
      world_.Load(CanvasScene(ButtonJson("A", 0, 0, R"(, "pressedSprite": "generated:ring",
      "normalSprite": "generated:circle")") +
                              "," + ButtonJson("Off", 400, 0, R"(, "interactable": false)"))));
  world_.Frames(1);
  auto* img = world_.Find("/Canvas/A")->GetComponent<UiImage>();
  EXPECT_EQ(img->sprite, "generated:circle");
  in().InjectMousePosition(Vec2(50, 50));
  in().InjectMouseButton(0, true);
  world_.Frames(1);
  EXPECT_EQ(img->sprite, "generated:ring") << "pressed look while held";
  // The pointer leaves and the button goes up within the same frame. The point (300, 300) is
  // outside both buttons, so the press that began on A ends over nothing: the look is restored but
  // no click is sent.
  in().InjectMousePosition(Vec2(300, 300));
  in().InjectMouseButton(0, false);
  world_.Frames(1);
  EXPECT_EQ(img->sprite, "generated:circle");
  EXPECT_EQ(rec().hits, 0);
  // Lands on the second button, which covers x 400 to 600 and y 0 to 100, so a missing hit comes
  // from its interactable flag and not from a miss.
  Click(Vec2(450, 50));
  EXPECT_EQ(rec().hits, 0);
  // Its canvas switched off, a button takes no clicks.
  world_.Find("/Canvas")->SetActive(false);
  Click(Vec2(50, 50));
  EXPECT_EQ(rec().hits, 0);
  world_.Find("/Canvas")->SetActive(true);
  // The same click at the same place now counts, which shows that the inactive canvas was what
  // held it back before.
  Click(Vec2(50, 50));
  EXPECT_EQ(rec().hits, 1);
}

TEST_F(CanvasTest, ScreenPointOfFindsAnchoredElementsWithScaling) {
  ASSERT_TRUE(world_.Load(R"({ "scene": "UI", "objects": [ { "name": "Canvas", "components": [
      { "type": "Canvas", "referenceResolution": [400, 300] } ], "children": [
      { "name": "TopRight", "components": [ { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
          "pivot": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [40, 20] } ] },
      { "name": "Stretch", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
          "pivot": [0.5, 0], "sizeDelta": [-20, 30] } ] } ] } ]})"));
  Vec2 p;
  // 800 x 600 screen for a 400 x 300 layout: canvas units are 2 pixels.
  ASSERT_TRUE(ui().ScreenPointOf(*world_.Find("/Canvas/TopRight"), p));
  // The result is the element's centre in pixels, not its pivot. The margin of 10 units is 20
  // pixels, and half of the 40 x 20 size is 20 x 10 units, or 40 x 20 pixels, which gives (740,
  // 560).
  EXPECT_EQ(p, Vec2(800 - 20 - 40, 600 - 20 - 20));
  ASSERT_TRUE(ui().ScreenPointOf(*world_.Find("/Canvas/Stretch"), p));
  // Stretched across the 400-unit width less 20, the element is 380 wide and centred at x 200. Its
  // bottom edge is at 0 and its height 30, so its centre is at y 15. Doubled, that is (400, 30).
  EXPECT_EQ(p, Vec2(400, 30));
}

TEST_F(CanvasTest, TouchStickReportsEveryFrameWhileHeldAndStopsWhenLifted) {
  ASSERT_TRUE(world_.Load(CanvasScene(R"({ "name": "Stick", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [150, 150],
        "sizeDelta": [200, 200] },
      { "type": "Image" },
      { "type": "TouchJoystick", "movementRange": 50, "handle": { "ref": "/Canvas/Stick/Knob", "component": "RectTransform" },
        "onMove": [ { "target": { "ref": "/Rec" }, "call": "Recorder.Vector" } ] } ],
      "children": [ { "name": "Knob", "components": [ { "type": "RectTransform", "sizeDelta": [40, 40] } ] } ] })")));
  world_.Frames(1);
  auto* stick = world_.Find("/Canvas/Stick")->GetComponent<TouchJoystick>();
  // The finger goes down exactly at the stick's anchored position, so the later offsets can be
  // read straight from the touch coordinates.
  in().InjectTouch(0, TouchPhase::Began, Vec2(150, 150));
  world_.Frames(1);
  in().InjectTouch(0, TouchPhase::Moved, Vec2(250, 150));  // 100 right: beyond the range
  world_.Frames(1);
  // An offset of 100 over a range of 50 would be 2; the axis stops at 1 and the knob at 50 units.
  EXPECT_EQ(stick->axis(), Vec2(1, 0));
  EXPECT_EQ(world_.Find("/Canvas/Stick/Knob")->GetComponent<RectTransform>()->anchoredPosition,
            Vec2(50, 0));
  // Counted here because the earlier frames may already have reported; the check below is on the
  // growth, one report a frame.
  const size_t reports = rec().vectors.size();
  world_.Frames(3);  // the finger rests: reports keep coming
  EXPECT_EQ(rec().vectors.size(), reports + 3);
  EXPECT_EQ(rec().vectors.back(), Vec3(1, 0, 0));
  in().InjectTouch(0, TouchPhase::Moved, Vec2(150, 175));
  world_.Frames(1);
  // The finger is now 25 pixels above the start: 25 / 50 = 0.5. The listener gets the two axes as
  // x and y with z at 0.
  EXPECT_EQ(rec().vectors.back(), Vec3(0, 0.5f, 0));
  in().InjectTouch(0, TouchPhase::Ended, Vec2(150, 175));
  world_.Frames(1);
  // Taken after the frame that handles the lift, so a final report in that frame is allowed; what
  // must not happen is any more after it.
  const size_t afterLift = rec().vectors.size();
  world_.Frames(3);
  EXPECT_EQ(rec().vectors.size(), afterLift) << "a lifted stick stops reporting";
  EXPECT_EQ(stick->axis(), Vec2(0, 0));
}

TEST_F(CanvasTest, SliderDragSetsTheValueAndTellsItsListeners) {
  ASSERT_TRUE(world_.Load(CanvasScene(R"({ "name": "Volume", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 100], "sizeDelta": [400, 40] },
      { "type": "Image" },
      { "type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 5,
        "fillRect": { "ref": "/Canvas/Volume/Fill", "component": "RectTransform" },
        "onValueChanged": [ { "target": { "ref": "/Rec" }, "call": "Recorder.Float" } ] } ],
      "children": [ { "name": "Fill", "components": [ { "type": "RectTransform", "anchorMin": [0, 0],
          "anchorMax": [1, 1], "sizeDelta": [0, 0] } ] } ] })")));
  world_.Frames(1);
  auto* slider = world_.Find("/Canvas/Volume")->GetComponent<Slider>();
  // The track runs from x 100 to 500, so this is 26% along it, or 2.6 on the 0 to 10 scale.
  in().InjectMousePosition(Vec2(100 + 400 * 0.26f, 120));
  in().InjectMouseButton(0, true);
  world_.Frames(1);
  EXPECT_EQ(slider->value, 3.0f);            // 2.6 snapped
  // The drag goes on although the pointer has left the track and even the 800-pixel screen; the
  // value stops at the maximum.
  in().InjectMousePosition(Vec2(900, 120));  // dragged past the end
  world_.Frames(1);
  EXPECT_EQ(slider->value, 10.0f);
  in().InjectMouseButton(0, false);
  world_.Frames(1);
  // One call for each change, 5 to 3 and 3 to 10. Loading the scene with a value of 5 and letting
  // go of the mouse add none.
  EXPECT_EQ(rec().floats, (std::vector<float>{3.0f, 10.0f}));
  EXPECT_EQ(world_.Find("/Canvas/Volume/Fill")->GetComponent<RectTransform>()->anchorMax.x, 1.0f);
  slider->SetValue(10.0f);  // unchanged: no call
  EXPECT_EQ(rec().floats.size(), 2u);
}

TEST_F(CanvasTest, TouchButtonReportsPressAndReleaseAndMultipleFingers) {
  ASSERT_TRUE(world_.Load(CanvasScene(R"({ "name": "Run", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [600, 0], "sizeDelta": [200, 200] },
      { "type": "Image" },
      { "type": "TouchButton",
        "onPress": [ { "target": { "ref": "/Rec" }, "call": "Recorder.Hit", "args": ["press"] } ],
        "onRelease": [ { "target": { "ref": "/Rec" }, "call": "Recorder.Hit", "args": ["release"] } ] } ] })")));
  world_.Frames(1);
  auto* run = world_.Find("/Canvas/Run")->GetComponent<TouchButton>();
  // This finger stays down to the end, so the button has to follow finger 1 by its own id and not
  // react to whichever finger is on the screen.
  in().InjectTouch(0, TouchPhase::Began, Vec2(10, 10));  // elsewhere: another finger on the stick
  in().InjectTouch(1, TouchPhase::Began, Vec2(700, 100));
  world_.Frames(1);
  EXPECT_TRUE(run->pressed());
  EXPECT_EQ(rec().last, "press");
  in().InjectTouch(1, TouchPhase::Moved, Vec2(300, 300));  // slides off: still held
  world_.Frames(1);
  EXPECT_TRUE(run->pressed());
  // The release comes from the finger that pressed, wherever it is lifted. A click button, by
  // contrast, drops a press that ends elsewhere.
  in().InjectTouch(1, TouchPhase::Ended, Vec2(300, 300));
  world_.Frames(1);
  EXPECT_FALSE(run->pressed());
  EXPECT_EQ(rec().last, "release");
  // One press and one release: neither finger 0 nor the slide off the button added a call.
  EXPECT_EQ(rec().hits, 2);
}

TEST_F(CanvasTest, WorldSpaceCanvasTakesGazeAndPointerThroughTheCamera) {
  ASSERT_TRUE(world_.Load(
      R"({ "scene": "VR", "objects": [ { "name": "Rec", "components": [ { "type": "Recorder" } ] },
    { "name": "Cam", "tag": "MainCamera", "components": [ { "type": "Camera" } ] },
    { "name": "Menu", "position": [0, 0, 3], "scale": [0.01, 0.01, 0.01], "components": [
        { "type": "RectTransform", "sizeDelta": [200, 100] }, { "type": "Canvas", "renderMode": 2 } ],
      "children": [ )" +
      ButtonJson("Start", 0, 0) + R"( ] } ]})"));
  // The 200 x 100 button sits right of and above the canvas's bottom-left corner, which is
  // (-100, -50) from its centre: it covers the whole canvas, so the view's centre is on it.
  ui().SetGazeEnabled(true);
  // The gaze target is refreshed as a frame runs, so step one after enabling the gaze or turning
  // the camera before reading it. The 200 x 100 canvas at scale 0.01 is 2 x 1 world units, 3 ahead
  // of the camera.
  world_.Frames(1);
  ASSERT_NE(ui().gazeTarget(), nullptr);
  EXPECT_EQ(ui().gazeTarget()->gameObject().name(), "Start");
  // Calls the listener at once: the hit is checked without another frame.
  ui().GazeClick();
  EXPECT_EQ(rec().hits, 1);
  // Turned away, the gaze finds nothing.
  world_.Find("/Cam")->transform().SetEulerAngles(Vec3(0, 90, 0));
  world_.Frames(1);
  EXPECT_EQ(ui().gazeTarget(), nullptr);
}

class CanvasRenderTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    std::string error;
    ASSERT_TRUE(world_->System<RenderSystem>().OpenOffscreen(200, 150, error)) << error;
  }
  // Steps one frame first, so changes made just before the call are in the picture. The check is
  // an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  Image Frame() {
    world_.Frames(1);
    Image img;
    EXPECT_TRUE(world_->System<RenderSystem>().ReadPixels(img));
    return img;
  }
};

// The menus' canvas (1280 x 720, half width, half height) on the screens of handheld PCs and
// wide monitors: the reference rect always fits, and the 16:9 screens scale as before.
TEST(CanvasScale, TheReferenceRectFitsEveryAspectRatio) {
  // The expected scale is the smaller of the two ratios to 1280 x 720. At 2560 x 1080 they are 2.0
  // and 1.5, so 1.5; at 800 x 1280 they are 0.625 and about 1.78, so 0.625.
  const struct {
    const char* name;
    int w, h;
    float scale;
  } rows[] = {{"1280x720 (16:9)", 1280, 720, 1.0f},      {"1920x1080 (16:9)", 1920, 1080, 1.5f},
              {"1280x800 (16:10)", 1280, 800, 1.0f},     {"1920x1200 (16:10)", 1920, 1200, 1.5f},
              {"2560x1080 (21:9)", 2560, 1080, 1.5f},    {"3440x1440 (21:9)", 3440, 1440, 2.0f},
              {"800x1280 (portrait)", 800, 1280, 0.625f}};
  Canvas c;
  c.referenceResolution = Vec2(1280, 720);
  c.matchWidthOrHeight = 0.5f;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const float k = c.ScaleFactor(row.w, row.h);
    EXPECT_NEAR(k, row.scale, 1e-4f);
    // The small allowance is for float rounding where the reference rect fills the screen exactly.
    EXPECT_LE(1280 * k, row.w + 1e-3f);
    EXPECT_LE(720 * k, row.h + 1e-3f);
  }
}

TEST_F(CanvasRenderTest, TransparentImageLeavesThePictureAndTextDrawsIntoIt) {
  ASSERT_TRUE(world_.Load(R"({ "scene": "UI", "objects": [
    { "name": "Cam", "tag": "MainCamera", "components": [ { "type": "Camera", "backgroundColor": [0.2, 0.3, 0.4, 1] } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Fader", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0] }, { "type": "Image", "color": [1, 0, 0, 0] } ] },
      { "name": "Label", "active": false, "components": [ { "type": "RectTransform", "anchorMin": [0, 0],
          "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Text", "text": "HUSH", "fontSize": 40, "alignment": 4, "color": [1, 1, 1, 1] } ] } ] } ]})"));
  const Image before = Frame();
  auto* fader = world_.Find("/Canvas/Fader")->GetComponent<UiImage>();
  world_.Find("/Canvas")->SetActive(false);
  const Image without = Frame();
  world_.Find("/Canvas")->SetActive(true);
  EXPECT_EQ(before.rgba, without.rgba) << "an image at alpha 0 leaves every pixel as it was";
  fader->color.w = 0.5f;
  const Image half = Frame();
  // Red at half alpha over the background's red of 0.2 * 255 = 51 gives (255 + 51) / 2 = 153; the
  // tolerance of 3 covers rounding.
  EXPECT_NEAR(half.pixel(100, 75)[0], (255 + 51) / 2, 3);
  // Made invisible again before the label is shown, so any difference from the first picture comes
  // from the text.
  fader->color.w = 0;
  world_.Find("/Canvas/Label")->SetActive(true);
  const Image text = Frame();
  // Counts pixels whose red is above 200: the background has 51 and the white letters up to 255,
  // so faint letter edges are left out.
  int bright = 0;
  for (int y = 0; y < text.height; ++y)
    for (int x = 0; x < text.width; ++x) bright += text.pixel(x, y)[0] > 200;
  EXPECT_GT(bright, 100) << "the label's letters are drawn";
  // The upper bound, 7500 of the 30000 pixels, tells letters from a filled rectangle.
  EXPECT_LT(bright, 200 * 150 / 4);
  EXPECT_EQ(text.pixel(5, 5)[2], before.pixel(5, 5)[2]) << "outside the letters nothing changes";
}

}  // namespace
}  // namespace hush::test
