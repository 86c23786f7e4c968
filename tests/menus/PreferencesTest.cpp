// The controls panel and the brightness panel on the main menu: the "Controls" record.

#include <gtest/gtest.h>

#include <filesystem>

#include "MenuWorld.h"
#include "events/Subtitle.h"
#include "menus/BrightnessPanel.h"
#include "menus/ControlsPanel.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"
#include "player/ControlPreferences.h"

namespace hush::test {
namespace {

// Exercises the controls panel, the brightness page and a subtitle line, which share one saved
// record, SaveTypeControls, reached through ControlPreferences. The menu tests click through the
// panels with Press and then read the record, the labels or the renderer. To show that a choice is
// kept, a test opens a second world on the same data folder after the first has closed. Keys are
// held for one frame and released for the next, so a panel waiting for a key sees one new press
// each time.
void Key(GameWorld& w, KeyCode k) {
  InputSystem& in = w->System<InputSystem>();
  in.InjectKey(k, true);
  w.Frames(1);
  in.InjectKey(k, false);
  w.Frames(1);
}

TEST(ControlsPanel, RebindsByThePressedKeySwapsTakenKeysAndKeepsThemAcrossARestart) {
  const std::string data = MakeTempDir("controls");
  {
    GameWorld w(data);
    ASSERT_TRUE(w.Load(MainMenuScene()));
    w.Frames(2);
    Press(w, "/Settings/Canvas/Box/Agree");
    Press(w, kCanvas + "BrightnessMenu/Buttons/Done");
    Press(w, kCanvas + "StartMenu/Buttons/Settings");
    Press(w, kCanvas + "SettingsMenu/Buttons/Controls");
    const std::string c = kCanvas + "ControlsMenu/Buttons/";
    ASSERT_TRUE(Active(w, kCanvas + "ControlsMenu"));
    EXPECT_EQ(w.Get<Text>(c + "Forward/Key1/Label")->text, "W");
    // The click only starts the wait, shown on the label; the next key pressed becomes the
    // binding.
    Press(w, c + "Forward/Key1");
    EXPECT_EQ(w.Get<Text>(c + "Forward/Key1/Label")->text, "press a key");
    Key(w, KeyCode::I);
    EXPECT_EQ(w.Get<Text>(c + "Forward/Key1/Label")->text, "I");
    // S belongs to Back: it moves to Forward, and Back takes Forward's old key.
    Press(w, c + "Forward/Key1");
    Key(w, KeyCode::S);
    const SaveTypeControls& now = w->System<ControlPreferences>().Get();
    EXPECT_EQ(now.Forward_, static_cast<int>(KeyCode::S));
    EXPECT_EQ(now.Back_, static_cast<int>(KeyCode::I)) << "swapped, not lost";
    // Escape cancels the wait and leaves the binding; a second Escape leaves the panel.
    Press(w, c + "Run/Key1");
    Key(w, KeyCode::Escape);
    EXPECT_EQ(w->System<ControlPreferences>().Get().Run_, static_cast<int>(KeyCode::LeftShift));
    EXPECT_TRUE(Active(w, kCanvas + "ControlsMenu"));
    // One press turns the inversion on, and the record still has it on after the restart.
    Press(w, c + "InvertY");
    EXPECT_EQ(w.Get<Text>(c + "InvertY/Label")->text, "INVERT Y: ON");
    // No key is awaited now, so Escape goes back to the settings panel. It must not reach as far
    // as quitting the game.
    Key(w, KeyCode::Escape);
    EXPECT_TRUE(Active(w, kCanvas + "SettingsMenu"));
    EXPECT_FALSE(w->quitRequested());
  }
  GameWorld again(data);
  // The record is read without loading a scene, so what it holds comes from the data folder and
  // not from a panel.
  const SaveTypeControls& c = again->System<ControlPreferences>().Get();
  EXPECT_EQ(c.Forward_, static_cast<int>(KeyCode::S));
  EXPECT_EQ(c.Back_, static_cast<int>(KeyCode::I));
  EXPECT_TRUE(c.InvertY_);
  std::filesystem::remove_all(data);
}

// The record also holds the brightness calibration and the subtitles: RESET and a change made
// before the panel was ever shown leave them as the player set them.
TEST(ControlsPanel, ResetAndUnopenedChangesKeepTheBrightnessAndSubtitles) {
  const std::string data = MakeTempDir("controls-reset");
  const std::string c = kCanvas + "ControlsMenu/Buttons/";
  {
    GameWorld w(data);
    ASSERT_TRUE(w.Load(MainMenuScene()));
    w.Frames(2);
    Press(w, "/Settings/Canvas/Box/Agree");
    const std::string p = kCanvas + "BrightnessMenu/Buttons/";
    // Each press adds 0.1 to a starting value of 1.0, so two give 1.2. The checks allow a small
    // tolerance because 0.1 has no exact float form.
    for (int i = 0; i < 2; ++i) Press(w, p + "Brighter");
    // Subtitles start switched on, so one press turns them off. Larger then takes the size from 1
    // to 2. With the brightness, that makes three values away from their defaults, which a
    // careless write would put back.
    Press(w, p + "Subtitles");
    Press(w, p + "Larger");
    Press(w, p + "Done");
    // Never shown yet: driven straight, as a bound callback would.
    auto* panel = w.Get<ControlsPanel>(kCanvas + "ControlsMenu");
    ASSERT_NE(panel, nullptr);
    // The panel has not been shown, so it has had no chance to pick up the record by opening. The
    // toggle must change InvertY_ and carry the other fields over.
    panel->ToggleInvertY();
    const SaveTypeControls& unopened = w->System<ControlPreferences>().Get();
    EXPECT_TRUE(unopened.InvertY_);
    EXPECT_TRUE(unopened.BrightnessSet_);
    EXPECT_NEAR(unopened.Brightness_, 1.2f, 1e-4f);
    EXPECT_FALSE(unopened.Subtitles_);
    EXPECT_EQ(unopened.SubtitleSize_, 2);

    Press(w, kCanvas + "StartMenu/Buttons/Settings");
    Press(w, kCanvas + "SettingsMenu/Buttons/Controls");
    // Gives RESET a key to undo; the inverted axis from the direct call above is the second thing
    // it has to put back.
    Press(w, c + "Forward/Key1");
    Key(w, KeyCode::I);
    Press(w, c + "Reset");
    EXPECT_EQ(w.Get<Text>(c + "Forward/Key1/Label")->text, "W");
  }
  GameWorld again(data);
  // The menu is loaded this time because the brightness page itself has to stay away, besides the
  // record being right.
  ASSERT_TRUE(again.Load(MainMenuScene()));
  again.Frames(2);
  EXPECT_FALSE(Active(again, kCanvas + "BrightnessMenu")) << "the calibration survives RESET";
  const SaveTypeControls& r = again->System<ControlPreferences>().Get();
  EXPECT_EQ(r.Forward_, static_cast<int>(KeyCode::W));
  EXPECT_FALSE(r.InvertY_);
  EXPECT_NEAR(r.Brightness_, 1.2f, 1e-4f);
  EXPECT_FALSE(r.Subtitles_);
  EXPECT_EQ(r.SubtitleSize_, 2);
  std::filesystem::remove_all(data);
}

// The first run has to ask before the start panel appears; the second has to apply the answers
// without asking.
TEST(BrightnessPanel, AskedOnTheFirstRunAndAppliedOnTheNext) {
  const std::string data = MakeTempDir("bright");
  {
    GameWorld w(data);
    ASSERT_TRUE(w.Load(MainMenuScene()));
    w.Frames(2);
    Press(w, "/Settings/Canvas/Box/Agree");
    ASSERT_TRUE(Active(w, kCanvas + "BrightnessMenu")) << "the first run asks";
    EXPECT_TRUE(Active(w, kCanvas + "BrightnessMenu/FlashingNotice"))
        << "and says the game flashes, and where to turn it down";
    EXPECT_FALSE(Active(w, kCanvas + "StartMenu"));
    const std::string p = kCanvas + "BrightnessMenu/Buttons/";
    // Four steps of 0.1 from 1.0 give 1.4. The renderer is checked before Done is pressed, so the
    // player sees the effect while choosing.
    for (int i = 0; i < 4; ++i) Press(w, p + "Brighter");
    EXPECT_NEAR(w->System<RenderSystem>().brightness(), 1.4f, 1e-4f) << "applied at once";
    EXPECT_EQ(w.Get<Text>(p + "Value")->text, "1.4");
    Press(w, p + "Subtitles");
    Press(w, p + "Larger");
    // The size is already 2 after the first press, and this one leaves it at 2, the largest, shown
    // as LARGE.
    Press(w, p + "Larger");
    EXPECT_EQ(w.Get<Text>(p + "Size")->text, "LARGE");
    Press(w, p + "Done");
    EXPECT_TRUE(Active(w, kCanvas + "StartMenu"));
  }
  GameWorld again(data);
  ASSERT_TRUE(again.Load(MainMenuScene()));
  // Nothing is clicked in this run: consent and brightness are both in the data folder, so the
  // start panel has to come up by itself.
  again.Frames(2);
  EXPECT_FALSE(Active(again, kCanvas + "BrightnessMenu")) << "asked once";
  EXPECT_TRUE(Active(again, kCanvas + "StartMenu"));
  EXPECT_FALSE(Active(again, kCanvas + "BrightnessMenu/FlashingNotice"));
  EXPECT_NEAR(again->System<RenderSystem>().brightness(), 1.4f, 1e-4f);
  const SaveTypeControls& c = again->System<ControlPreferences>().Get();
  EXPECT_FALSE(c.Subtitles_);
  EXPECT_EQ(c.SubtitleSize_, 2);
  std::filesystem::remove_all(data);
}

// A player of an earlier build set the brightness before the notice existed: the next start
// shows the page once more, for the notice.
TEST(BrightnessPanel, ThePlayerOfAnEarlierBuildIsToldAboutFlashingOnce) {
  GameWorld w;
  SaveTypeControls c;
  // FlashingNoticeShown_ keeps its default, which makes this the record of a player who has set
  // the brightness but not seen the notice.
  c.BrightnessSet_ = true;
  // Stored before the menu loads, since the menu decides at its start whether to show the page.
  ASSERT_TRUE(w->System<ControlPreferences>().Set(c));
  ASSERT_TRUE(w.Load(MainMenuScene()));
  w.Frames(2);
  // Only the controls record was written, so the consent question still comes first.
  Press(w, "/Settings/Canvas/Box/Agree");
  EXPECT_TRUE(Active(w, kCanvas + "BrightnessMenu/FlashingNotice"));
  Press(w, kCanvas + "BrightnessMenu/Buttons/Done");
  EXPECT_TRUE(w->System<ControlPreferences>().Get().FlashingNoticeShown_);
}

// Uses a scene of its own with a single line of text at font size 20, so no menu takes part. The
// preferences change after the line exists, and the next subtitle has to follow them.
TEST(Subtitles, FollowThePlayersChoice) {
  GameWorld w;
  ASSERT_TRUE(
      w.Load(R"({"scene": "T", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Line", "components": [{"type": "RectTransform"},
        {"type": "Text", "fontSize": 20}, {"type": "Subtitle"}]}]}]})"));
  w.Frames(1);
  auto* line = w.Get<Subtitle>("/Canvas/Line");
  Text* text = w.Get<Text>("/Canvas/Line");
  ControlPreferences& prefs = w->System<ControlPreferences>();
  SaveTypeControls c = prefs.Get();
  c.SubtitleSize_ = 2;
  prefs.Set(c);
  line->NewSubtitle("You hear her.");
  EXPECT_EQ(text->text, "You hear her.");
  // Size 2 enlarges the line's own font size: 20 becomes 27, a factor of 1.35.
  EXPECT_EQ(text->fontSize, 27);
  c.Subtitles_ = false;
  prefs.Set(c);
  // With subtitles off the call leaves the text as it was; it neither shows the new line nor
  // clears the old one.
  line->NewSubtitle("Run.");
  EXPECT_EQ(text->text, "You hear her.") << "switched off: no new line";
}

}  // namespace
}  // namespace hush::test
