// Every page of the main menu and of the in-level menu at the screens of handheld PCs and wide
// monitors: no text leaves the screen, and at 1280 x 800 none is drawn smaller than 12 pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuWorld.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace hush::test {
namespace {

struct Screen {
  const char* name;
  int w, h;
};

constexpr Screen kScreens[] = {{"1280x800 (16:10)", 1280, 800},
                               {"1920x1080 (16:9)", 1920, 1080},
                               {"2560x1080 (21:9)", 2560, 1080}};

// Stops at an inactive object, so nothing hidden by a parent is collected. A disabled or empty
// text is left out, but its children are still visited.
void CollectTexts(GameObject& o, std::vector<Text*>& out) {
  if (!o.activeSelf()) return;
  if (Text* t = o.GetComponent<Text>(); t && t->enabled() && !t->text.empty()) out.push_back(t);
  for (GameObject* c : o.children()) CollectTexts(*c, out);
}

// Shows each page of `canvas` alone and checks its texts; returns how many it checked.
int CheckPages(GameWorld& w, const std::string& canvas, const Screen& s) {
  int checked = 0;
  GameObject* root = w.Find(canvas);
  EXPECT_NE(root, nullptr) << canvas;
  if (!root) return 0;
  root->SetActive(true);
  // A copy of the child list, used both to walk the pages and to switch off the others.
  const std::vector<GameObject*> pages = root->children();
  for (GameObject* page : pages) {
    for (GameObject* other : pages) other->SetActive(other == page);
    // The frame lets the layout follow the page switch before positions are read.
    w.Frames(1);
    std::vector<Text*> texts;
    CollectTexts(*page, texts);
    for (Text* t : texts) {
      Vec2 min, max;
      float scale = 0;
      // Texts without a screen rectangle are skipped uncounted, which is why callers demand a
      // minimum count.
      if (!w->System<UiSystem>().ScreenRectOf(t->gameObject(), min, max, scale)) continue;
      ++checked;
      const std::string where = t->gameObject().path() + " \"" + t->text + "\"";
      // Half a pixel of slack on each side absorbs rounding.
      EXPECT_GE(min.x, -0.5f) << where;
      EXPECT_GE(min.y, -0.5f) << where;
      EXPECT_LE(max.x, s.w + 0.5f) << where;
      EXPECT_LE(max.y, s.h + 0.5f) << where;
      // Drawn size is font size times canvas scale: a 16 at scale 0.75 is exactly 12 and passes.
      if (s.w == 1280 && s.h == 800)
        EXPECT_GE(static_cast<float>(t->fontSize) * scale, 12.0f) << where;
    }
  }
  return checked;
}

TEST(MenuLayout, EveryPageFitsTheScreenOfEachShape) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    GameWorld w;
    // The screen size is set before the load, so the menu is laid out for it from its first frame.
    w->System<DisplaySettings>().SetNativeSize(s.w, s.h);
    w->System<DisplaySettings>().SetResolution(s.w, s.h, false);
    ASSERT_TRUE(w.Load(MainMenuScene()));
    w.Frames(2);
    // Without a minimum, a menu with no visible text would pass unnoticed.
    EXPECT_GT(CheckPages(w, "/Menu/Canvas", s), 100);
  }
}

TEST(MenuLayout, TheInLevelMenuAndItsHudFitTheScreenOfEachShape) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    GameWorld w;
    // Comes before the load because the scene refers to the template by name.
    AddTouchMenuTemplate(w);
    w->System<DisplaySettings>().SetNativeSize(s.w, s.h);
    w->System<DisplaySettings>().SetResolution(s.w, s.h, false);
    ASSERT_TRUE(
        w.Load(R"({"scene": "T", "objects": [{"name": "TouchMenu", "template": "touch_menu"}]})"));
    w.Frames(2);
    EXPECT_GT(CheckPages(w, "/TouchMenu/Canvas", s), 50);
    // The HUD needs at least one text on screen; a missing HUD object fails inside CheckPages and
    // returns 0.
    EXPECT_GT(CheckPages(w, "/TouchMenu/HUD", s), 0);
  }
}

}  // namespace
}  // namespace hush::test
