// The main menu on the game's own scene: slots, modes, levels, deletion, going back.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>

#include "MenuWorld.h"
#include "core/Settings.h"
#include "menus/MainMenu.h"
#include "menus/MenuNavigator.h"
#include "menus/SaveSlotButtons.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace hush::test {
namespace {

// Drives the game's own main-menu scene through its buttons and checks which panels show, what
// their texts say, what the settings object holds and which scene ends up active. A test that
// needs a saved game writes it before the menu loads; most then call OpenMenu, which gets past the
// consent question and the brightness page to the start panel. From there Press clicks a button by
// its path under kCanvas and runs one frame, so a result can be read on the next line. The
// settings object outlives a scene change, which is how the choices made here can be checked once
// a level is active.
Settings* SettingsOf(GameWorld& w) {
  return Settings::Instance(w.engine());
}

// Loads the menu and answers the consent question and the brightness, as a first run does.
void OpenMenu(GameWorld& w, const nlohmann::json& fields = nlohmann::json::object()) {
  // A failed ASSERT here returns from this helper alone; the calling test runs on and fails at its
  // own first Press.
  ASSERT_TRUE(w.Load(MainMenuScene(fields)));
  w.Frames(2);
  // Both pages are dismissed only if they are up, so a world that has its answers already passes
  // straight through. The consent goes first: its Press runs a frame, and the brightness page is
  // looked for after that.
  if (Active(w, "/Settings/Canvas")) Press(w, "/Settings/Canvas/Box/Agree");
  if (Active(w, kCanvas + "BrightnessMenu")) Press(w, kCanvas + "BrightnessMenu/Buttons/Done");
  ASSERT_TRUE(Active(w, kCanvas + "StartMenu"));
}

// Gives up after 600 frames so that a load that never ends cannot hang the test. It reports
// nothing when it gives up, so the caller has to check the active scene's name afterwards.
void RunUntilScene(GameWorld& w, const std::string& scene) {
  for (int i = 0; i < 600 && w->scenes().activeSceneName() != scene; ++i) w.Frames(1);
}

// Follows a new game from the first click to the running level. Slot 1 holds a save in Level_2, so
// ending up in Level_1 shows that slot 2 was really the one used.
TEST(MainMenu, NewGameInSlot2CarriesTheChoicesIntoTheLevel) {
  GameWorld w;
  WriteSlot(w, 1, "Level_2", 3);  // another slot's game changes nothing
  OpenMenu(w);
  Press(w, kCanvas + "StartMenu/Buttons/Start");
  EXPECT_TRUE(Active(w, kCanvas + "SavegameMenu"));
  EXPECT_FALSE(Active(w, kCanvas + "StartMenu"));
  Press(w, kCanvas + "SavegameMenu/Buttons/GameBlock_2_New");
  Press(w, kCanvas + "SelectMenu/Buttons/Standard");
  ASSERT_TRUE(Active(w, kCanvas + "OptionsMenu"));
  // The settings start at difficulty 2, world size 1 and graphics 1. One step right gives
  // difficulty 3, two steps right give world size 3, and one step left gives graphics 0, the
  // values checked after the load.
  Press(w, kCanvas + "OptionsMenu/Buttons/DifficultyPanel/Right");
  Press(w, kCanvas + "OptionsMenu/Buttons/WorldPanel/Right");
  Press(w, kCanvas + "OptionsMenu/Buttons/WorldPanel/Right");
  Press(w, kCanvas + "OptionsMenu/Buttons/GraphicsPanel/Left");
  Press(w, kCanvas + "OptionsMenu/Buttons/Start");
  // Checked before running on: the loading panel belongs to the menu scene, which the level
  // replaces.
  EXPECT_TRUE(Active(w, kCanvas + "Loading2"));
  RunUntilScene(w, "Level_1");
  ASSERT_EQ(w->scenes().activeSceneName(), "Level_1");
  Settings* s = SettingsOf(w);
  ASSERT_NE(s, nullptr) << "the settings object survives the load";
  EXPECT_EQ(s->SavegameSlot_, 2);
  // These two mark a new game; continuing a save sets loadNextStage to true instead.
  EXPECT_FALSE(s->loadNextStage);
  EXPECT_EQ(s->actStage, 0);
  EXPECT_EQ(s->difficulty, 3);
  EXPECT_EQ(s->worldsize, 3);
  EXPECT_EQ(s->graphics, 0);
  // The Standard button was pressed, so none of the other ways to play may be switched on.
  EXPECT_FALSE(s->useVR || s->useController || s->useVRTouch);
}

TEST(MainMenu, ContinueLoadsTheScenesOfTheSlotsNewestSave) {
  GameWorld w;
  WriteSlot(w, 1, "Level_1", 2);
  // WriteSlot stamps both saves with the same date and time, so those cannot tell them apart. The
  // second one, in Level_2, has to win.
  WriteSlot(w, 1, "Level_2", 3);
  OpenMenu(w);
  Press(w, kCanvas + "StartMenu/Buttons/Start");
  // A slot shows one of two blocks, New or Load. Slot 1 has a game and shows Load, slot 2 has none
  // and shows New.
  EXPECT_FALSE(Active(w, kCanvas + "SavegameMenu/Buttons/GameBlock_1_New"));
  ASSERT_TRUE(Active(w, kCanvas + "SavegameMenu/Buttons/GameBlock_1_Load"));
  EXPECT_EQ(TextAt(w, kCanvas + "SavegameMenu/Buttons/GameBlock_1_Load/GameDateTxt"), "3.4.2025");
  EXPECT_EQ(TextAt(w, kCanvas + "SavegameMenu/Buttons/GameBlock_1_Load/GameTimeTxt"), "09:15");
  EXPECT_TRUE(Active(w, kCanvas + "SavegameMenu/Buttons/GameBlock_2_New"));
  Press(w, kCanvas + "SavegameMenu/Buttons/GameBlock_1_Load");
  Press(w, kCanvas + "SelectMenu/Buttons/Standard");
  Press(w, kCanvas + "OptionsMenu/Buttons/Start");
  RunUntilScene(w, "Level_2");
  EXPECT_EQ(w->scenes().activeSceneName(), "Level_2");
  EXPECT_TRUE(SettingsOf(w)->loadNextStage);
  EXPECT_EQ(SettingsOf(w)->SavegameSlot_, 1);
}

// A header that cannot be opened does not pass for a free slot: a new game there could never
// be saved. The slot shows it cannot be read and the log says why.
TEST(MainMenu, ASlotWhoseHeaderCannotBeOpenedShowsItAndSaysSo) {
  // Each row puts something that is not a regular file where slot 1's header belongs. The name is
  // there, yet no save can be read from it. Opening a pipe the plain way waits for a writer, so
  // the Pipe row also shows that the menu does not hang.
  struct Row {
    const char* name;
    void (*lay)(const std::string& path);
  } rows[] = {
      {"Folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"Pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GameWorld w;
    const SaveStore& store = w->System<SaveSerializer>().store();
    // The path is built from the store's own file name for the header, so the obstacle lies
    // exactly where the menu will look. It is laid before the menu loads.
    r.lay(store.directory() + "/" +
          *SaveStore::FileNameFor(SaveSlots::Identifier(1, SaveSlots::kHeader)));
    OpenMenu(w);
    // Capturing starts after the menu is open, so the message has to come from showing the slots.
    LogCapture log;
    Press(w, kCanvas + "StartMenu/Buttons/Start");
    EXPECT_FALSE(Active(w, kCanvas + "SavegameMenu/Buttons/GameBlock_1_New"));
    // The Load block is the one shown for an unreadable slot, with the note in place of the date,
    // since the New block would offer the slot as free.
    ASSERT_TRUE(Active(w, kCanvas + "SavegameMenu/Buttons/GameBlock_1_Load"));
    EXPECT_EQ(TextAt(w, kCanvas + "SavegameMenu/Buttons/GameBlock_1_Load/GameDateTxt"),
              "unreadable save");
    EXPECT_TRUE(log.Contains("Savegame slot 1 cannot be read and is left as it is"));
    EXPECT_TRUE(Active(w, kCanvas + "SavegameMenu/Buttons/GameBlock_2_New"));
  }
}

// Goes through the question twice, once with No and once with Yes, because the Delete button
// itself may only ask.
TEST(MainMenu, DeletingASlotRemovesEveryRecordAfterConfirmation) {
  GameWorld w;
  SaveStore& store = w->System<SaveSerializer>().store();
  WriteSlot(w, 3, "Level_1", 2);
  // Fills in whatever records WriteSlot did not write, so that each suffix in the delete order has
  // something to remove. Without this a suffix left out by the deletion would pass unnoticed. What
  // the filler holds does not matter, only that it exists.
  for (std::string_view suffix : SaveSlots::kDeleteOrder)
    if (!store.Exists(SaveSlots::Identifier(3, suffix)))
      ASSERT_TRUE(store.Store(SaveSlots::Identifier(3, suffix), SaveTypeGame{}));
  WriteSlot(w, 1, "Level_1", 2);
  OpenMenu(w);
  Press(w, kCanvas + "StartMenu/Buttons/Start");
  Press(w, kCanvas + "SavegameMenu/Buttons/Delete_3");
  ASSERT_TRUE(Active(w, kCanvas + "SavegameMenu/ConfirmDelete"));
  Press(w, kCanvas + "SavegameMenu/ConfirmDelete/No");
  EXPECT_TRUE(store.Exists("Savegame_3/SaveGame")) << "no is no";
  Press(w, kCanvas + "SavegameMenu/Buttons/Delete_3");
  Press(w, kCanvas + "SavegameMenu/ConfirmDelete/Yes");
  EXPECT_FALSE(Active(w, kCanvas + "SavegameMenu/ConfirmDelete"));
  // The same list as in the setup, so a record left behind is named by its suffix.
  for (std::string_view suffix : SaveSlots::kDeleteOrder)
    EXPECT_FALSE(store.Exists(SaveSlots::Identifier(3, suffix))) << suffix;
  EXPECT_TRUE(Active(w, kCanvas + "SavegameMenu/Buttons/GameBlock_3_New"));
  EXPECT_FALSE(Active(w, kCanvas + "SavegameMenu/Buttons/GameBlock_3_Load"));
  EXPECT_TRUE(store.Exists("Savegame_1/SaveGame")) << "the other slots stay";
}

// Each slot's buttons name their own slot; a number no slot has changes nothing.
TEST(MainMenu, EachSlotButtonPassesItsSlotAndOthersAreRefused) {
  GameWorld w;
  // Each slot needs a game, or its Load and Delete buttons would not be on screen to press.
  for (int slot = 1; slot <= 3; ++slot) WriteSlot(w, slot, "Level_1", 2);
  OpenMenu(w);
  MainMenu* menu = w.Get<MainMenu>("/Menu");
  ASSERT_NE(menu, nullptr);
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string n = std::to_string(slot);
    Press(w, kCanvas + "StartMenu/Buttons/Start");
    Press(w, kCanvas + "SavegameMenu/Buttons/Delete_" + n);
    // The slot is noted when Delete is pressed, before the question is answered. Answering No does
    // not clear it, which is why it still reads 3 after the loop.
    EXPECT_EQ(menu->DeleteBlock, slot);
    Press(w, kCanvas + "SavegameMenu/ConfirmDelete/No");
    Press(w, kCanvas + "SavegameMenu/Buttons/GameBlock_" + n + "_Load");
    EXPECT_EQ(SettingsOf(w)->SavegameSlot_, slot);
    EXPECT_TRUE(SettingsOf(w)->loadNextStage);
    // Back leads from the mode panel to the start panel, not to the slots, so each round can begin
    // with Start again.
    Press(w, kCanvas + "SelectMenu/Buttons/Back");
    ASSERT_TRUE(Active(w, kCanvas + "StartMenu"));
  }
  Press(w, kCanvas + "StartMenu/Buttons/Start");
  LogCapture log;
  // 0 and 4 lie just outside the slots 1 to 3, and -1 is below zero. No button passes such
  // numbers, so the methods are called directly.
  for (int slot : {0, 4, -1}) {
    menu->SavegameMenu_Block(slot);
    menu->SavegameMenu_DeleteBlock(slot);
  }
  // Gives a wrongly opened panel a frame to show before the checks.
  w.Frames(1);
  EXPECT_TRUE(Active(w, kCanvas + "SavegameMenu"));
  EXPECT_FALSE(Active(w, kCanvas + "SelectMenu"));
  EXPECT_FALSE(Active(w, kCanvas + "SavegameMenu/ConfirmDelete"));
  // Both numbers are left over from the last round of the loop, slot 3; a refused call may not
  // overwrite them.
  EXPECT_EQ(SettingsOf(w)->SavegameSlot_, 3);
  EXPECT_EQ(menu->DeleteBlock, 3);
  EXPECT_TRUE(log.Contains("MainMenu.SavegameMenu_Block: there is no save slot 4"));
  EXPECT_TRUE(log.Contains("MainMenu.SavegameMenu_DeleteBlock: there is no save slot 0"));
}

// The sound comes up over the menu's first second and ends at full volume, not just short of it.
TEST(MainMenu, TheSoundFadesInToFullVolume) {
  GameWorld w;
  // Loaded without OpenMenu, whose frames and clicks would use up part of the fade before the
  // first reading.
  ASSERT_TRUE(w.Load(MainMenuScene()));
  w.Frames(1);
  const AudioSystem& audio = w->System<AudioSystem>();
  EXPECT_LT(audio.listenerVolume(), 0.1f);
  // Halfway through a one-second fade the volume should be near 0.5; the bounds of 0.3 and 0.7
  // leave room for the frame steps.
  w.Seconds(0.5f);
  EXPECT_GT(audio.listenerVolume(), 0.3f);
  EXPECT_LT(audio.listenerVolume(), 0.7f);
  // 0.5 and 0.6 seconds add up to 1.1, just past the end of the fade. The comparison is exact
  // because a fade that stops at something like 0.99 would be wrong.
  w.Seconds(0.6f);
  EXPECT_EQ(audio.listenerVolume(), 1.0f);
}

// Which scene a chosen slot plays, for both main menus.
TEST(MainMenu, ASlotContinuesItsSavesSceneOrElseStartsANewGame) {
  GameWorld w;
  SaveStore& store = w->System<SaveSerializer>().store();
  WriteSlot(w, 1, "Level_2", 3);
  WriteSlot(w, 2, "", 1);  // a save that names no scene
  // In a row, settings says whether a settings object is passed at all, and continuing whether it
  // asks to go on with a save. Only the third row meets each condition, settings, continuing and a
  // save with a scene, and gets Level_2. The others fall back to Start: no settings, a new game, a
  // save without a scene, and slot 3 without a save.
  const struct {
    bool settings, continuing;
    int slot;
    const char* scene;
  } cases[] = {
      {false, true, 1, "Start"}, {true, false, 1, "Start"}, {true, true, 1, "Level_2"},
      {true, true, 2, "Start"},  {true, true, 3, "Start"},
  };
  for (const auto& c : cases) {
    // A settings object of the test's own, so the rows do not depend on a loaded menu or on each
    // other.
    Settings settings;
    settings.loadNextStage = c.continuing;
    settings.SavegameSlot_ = c.slot;
    EXPECT_EQ(SaveSlotButtons::SceneToPlay(store, c.settings ? &settings : nullptr, "Start"),
              c.scene)
        << "slot " << c.slot << (c.continuing ? ", continuing" : ", new");
  }
}

// Graphics and difficulty run from 0 to 4 here and world size up to 3. The levels are set directly
// to stand at or next to a limit, which saves clicking there.
TEST(MainMenu, LevelsStopAtTheirLimitsAndTheDetailsFollow) {
  GameWorld w;
  OpenMenu(w);
  Settings* s = SettingsOf(w);
  s->graphics = 4;
  s->worldsize = 2;
  s->difficulty = 0;
  Press(w, kCanvas + "StartMenu/Buttons/Start");
  Press(w, kCanvas + "SavegameMenu/Buttons/GameBlock_1_New");
  Press(w, kCanvas + "SelectMenu/Buttons/Standard");
  const std::string d = kCanvas + "OptionsMenu/Buttons/Details/";
  EXPECT_EQ(TextAt(w, d + "DetailsHeadline"), "") << "entering the options clears the details";
  // Already at the top, so the level stays at 4, but the press still fills the details that were
  // empty a moment ago.
  Press(w, kCanvas + "OptionsMenu/Buttons/GraphicsPanel/Right");
  EXPECT_EQ(s->graphics, 4);
  EXPECT_EQ(TextAt(w, d + "DetailsHeadline"), "ULTRA");
  EXPECT_EQ(TextAt(w, d + "DetailsField2"), "all effects turned on");
  // 2 goes to 3, the largest world; the next press to the right has to leave it there.
  Press(w, kCanvas + "OptionsMenu/Buttons/WorldPanel/Right");
  EXPECT_EQ(s->worldsize, 3);
  EXPECT_EQ(TextAt(w, d + "DetailsHeadline"), "MAZE");
  Press(w, kCanvas + "OptionsMenu/Buttons/WorldPanel/Right");
  EXPECT_EQ(s->worldsize, 3);
  Press(w, kCanvas + "OptionsMenu/Buttons/DifficultyPanel/Left");
  EXPECT_EQ(s->difficulty, 0);
  EXPECT_EQ(TextAt(w, d + "DetailsField1"), "she is blind");
  s->difficulty = 4;
  Press(w, kCanvas + "OptionsMenu/Buttons/DifficultyPanel/Right");
  EXPECT_EQ(s->difficulty, 4);
  EXPECT_EQ(TextAt(w, d + "DetailsHeadline"), "HORROR");
  s->difficulty = 0;
  Press(w, kCanvas + "OptionsMenu/Buttons/DifficultyPanel/Left");
  EXPECT_EQ(w.Get<UiImage>(kCanvas + "OptionsMenu/Buttons/WorldPanel/WorldPoints")->sprite,
            "ui/points4.png");
  // Both copies of the details always agree.
  Press(w, kCanvas + "OptionsMenu/Buttons/Back");
  Press(w, kCanvas + "StartMenu/Buttons/Settings");
  Press(w, kCanvas + "SettingsMenu/Buttons/DifficultyPanel/Right");
  EXPECT_EQ(TextAt(w, kCanvas + "SettingsMenu/Buttons/Details/DetailsHeadline"), "EASY");
  // The string d still names the copy in the options panel, which is no longer on screen. Changing
  // the level from 0 to 1 in the settings panel has to update that hidden copy too.
  EXPECT_EQ(TextAt(w, d + "DetailsHeadline"), "EASY");
  s->difficulty = 4;
  Press(w, kCanvas + "SettingsMenu/Buttons/DifficultyPanel/Right");
  EXPECT_EQ(s->difficulty, 4) << "the settings panel stops at its top too";
  EXPECT_EQ(TextAt(w, kCanvas + "SettingsMenu/Buttons/Details/DetailsHeadline"), "HORROR");
}

// Two worlds share one data folder. The first lives in a block of its own so that it is gone
// before the second reads what it saved.
TEST(MainMenu, TheSettingsPanelPersistsAcrossARestart) {
  const std::string data = MakeTempDir("restart");
  {
    GameWorld w(data);
    OpenMenu(w);
    Press(w, kCanvas + "StartMenu/Buttons/Settings");
    // Two steps left take difficulty from 2 to 0, and one step right takes graphics from 1 to 2.
    // Both end away from their starting values, so a second run that merely used the defaults
    // would fail.
    Press(w, kCanvas + "SettingsMenu/Buttons/DifficultyPanel/Left");
    Press(w, kCanvas + "SettingsMenu/Buttons/DifficultyPanel/Left");
    Press(w, kCanvas + "SettingsMenu/Buttons/GraphicsPanel/Right");
    Press(w, kCanvas + "SettingsMenu/Buttons/Back");
    EXPECT_TRUE(Active(w, kCanvas + "StartMenu"));
  }
  GameWorld again(data);
  // Set up before the load, because the consent message is logged while the menu starts.
  LogCapture log;
  // OpenMenu would not do here: it would answer a consent question that came up again and so hide
  // the mistake.
  ASSERT_TRUE(again.Load(MainMenuScene()));
  again.Frames(2);
  EXPECT_EQ(SettingsOf(again)->difficulty, 0);
  EXPECT_EQ(SettingsOf(again)->graphics, 2);
  EXPECT_FALSE(Active(again, "/Settings/Canvas")) << "consent is asked once";
  EXPECT_TRUE(log.Has("GDPR consent already set."));
  std::filesystem::remove_all(data);
}

// Each Escape goes back one step: from the question to the slots, from the slots to the start
// panel, and from there out of the game.
TEST(MainMenu, EscapeGoesBackAndQuitsOnlyFromTheStartPanel) {
  GameWorld w;
  WriteSlot(w, 1, "Level_1", 2);  // a slot with something to delete
  OpenMenu(w);
  InputSystem& in = w->System<InputSystem>();
  // Down for one frame and up for the next, so that each call counts as a new press and not as a
  // key still held.
  auto escape = [&] {
    in.InjectKey(KeyCode::Escape, true);
    w.Frames(1);
    in.InjectKey(KeyCode::Escape, false);
    w.Frames(1);
  };
  Press(w, kCanvas + "StartMenu/Buttons/Start");
  Press(w, kCanvas + "SavegameMenu/Buttons/Delete_1");
  escape();
  EXPECT_FALSE(Active(w, kCanvas + "SavegameMenu/ConfirmDelete"));
  EXPECT_TRUE(Active(w, kCanvas + "SavegameMenu"));
  escape();
  EXPECT_TRUE(Active(w, kCanvas + "StartMenu"));
  // Two presses have gone by without a request to quit. The third, on the start panel, makes one.
  EXPECT_FALSE(w->quitRequested());
  escape();
  EXPECT_TRUE(w->quitRequested());
}

TEST(MainMenu, TheKeyboardMovesTheFocusAndEnterPresses) {
  GameWorld w;
  WriteSlot(w, 2, "Level_1", 2);  // a slot with something to delete
  OpenMenu(w);
  InputSystem& in = w->System<InputSystem>();
  auto key = [&](KeyCode k) {
    in.InjectKey(k, true);
    w.Frames(1);
    in.InjectKey(k, false);
    w.Frames(1);
  };
  key(KeyCode::DownArrow);  // the first press shows the focus on the first button
  auto* nav = w.Get<MenuNavigator>("/Menu");
  ASSERT_NE(nav->focused.get(), nullptr);
  EXPECT_EQ(nav->focused->gameObject().name(), "Start");
  key(KeyCode::DownArrow);
  EXPECT_EQ(nav->focused->gameObject().name(), "Settings");
  // Tab steps forward just as the down arrow does.
  key(KeyCode::Tab);
  EXPECT_EQ(nav->focused->gameObject().name(), "MoreGames");
  // Two steps up lead from MoreGames over Settings back to Start, so Return opens the save slots.
  key(KeyCode::UpArrow);
  key(KeyCode::UpArrow);
  key(KeyCode::Return);
  EXPECT_TRUE(Active(w, kCanvas + "SavegameMenu"));
  // An overlay keeps the focus to itself.
  Press(w, kCanvas + "SavegameMenu/Buttons/Delete_2");
  // The slot panel's buttons are still visible below the question, so the focus could land on one
  // of them if the overlay did not hold it.
  key(KeyCode::DownArrow);
  ASSERT_NE(nav->focused.get(), nullptr);
  EXPECT_TRUE(
      nav->focused->gameObject().IsChildOf(*w.Find(kCanvas + "SavegameMenu/ConfirmDelete")));
}

// The d-pad alone: it steps the focus as the arrow keys do, and the south button presses.
TEST(MainMenu, TheDpadMovesTheFocusAndTheSouthButtonPresses) {
  GameWorld w;
  OpenMenu(w);
  InputSystem& in = w->System<InputSystem>();
  auto button = [&](int b) {
    // The controller's buttons are consecutive key codes from JoystickButton0 on; button 12, for
    // one, is JoystickButton0 + 12.
    const auto k = static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + b);
    in.InjectKey(k, true);
    w.Frames(1);
    in.InjectKey(k, false);
    w.Frames(1);
  };
  constexpr int kSouth = 0, kUp = 11, kDown = 12;
  button(kDown);  // the first press shows the focus on the first button
  auto* nav = w.Get<MenuNavigator>("/Menu");
  ASSERT_NE(nav->focused.get(), nullptr);
  EXPECT_EQ(nav->focused->gameObject().name(), "Start");
  button(kDown);
  EXPECT_EQ(nav->focused->gameObject().name(), "Settings");
  button(kUp);
  EXPECT_EQ(nav->focused->gameObject().name(), "Start");
  // The focus is on Start again, so one step down puts it on Settings, and the south button opens
  // that panel.
  button(kDown);
  button(kSouth);
  EXPECT_TRUE(Active(w, kCanvas + "SettingsMenu"));
}

// The menu is told to start a scene that does not exist. The player must not be left on the
// loading panel or without sound.
TEST(MainMenu, ALevelThatCannotLoadGivesTheMenuBack) {
  GameWorld w;
  LogCapture log;
  OpenMenu(w, {{"newGameScene", "NoSuchLevel"}});
  Press(w, kCanvas + "StartMenu/Buttons/Start");
  Press(w, kCanvas + "SavegameMenu/Buttons/GameBlock_1_New");
  Press(w, kCanvas + "SelectMenu/Buttons/Standard");
  Press(w, kCanvas + "OptionsMenu/Buttons/Start");
  // A fixed wait, since no change of scene marks the end of a failed load. It also leaves time for
  // the sound to return to full volume.
  w.Seconds(6);
  EXPECT_EQ(w->scenes().activeSceneName(), "MainMenu");
  EXPECT_TRUE(Active(w, kCanvas + "StartMenu"));
  EXPECT_FALSE(Active(w, kCanvas + "Loading2"));
  EXPECT_TRUE(log.Has("MainMenu: \"NoSuchLevel\" could not be loaded"));
  EXPECT_EQ(w->System<AudioSystem>().listenerVolume(), 1.0f) << "and the sound with it";
}

TEST(MainMenu, EachSettingNamesItsValueBesideItsPointsAndShowsOnlyItsOwnDots) {
  GameWorld w;
  OpenMenu(w);
  Press(w, kCanvas + "StartMenu/Buttons/Start");
  Press(w, kCanvas + "SavegameMenu/Buttons/GameBlock_1_New");
  Press(w, kCanvas + "SelectMenu/Buttons/Standard");
  const std::string o = kCanvas + "OptionsMenu/Buttons/";
  // The same word can stand for different numbers: MEDIUM is difficulty 2 but world size 1, and
  // graphics 1 is LOW.
  EXPECT_EQ(TextAt(w, o + "DifficultyPanel/Value"), "MEDIUM");
  EXPECT_EQ(TextAt(w, o + "GraphicsPanel/Value"), "LOW");
  EXPECT_EQ(TextAt(w, o + "WorldPanel/Value"), "MEDIUM");
  // From 1 the world size goes to 2, then 3, and the third press leaves it at 3.
  for (int i = 0; i < 3; ++i) Press(w, o + "WorldPanel/Right");
  EXPECT_EQ(TextAt(w, o + "WorldPanel/Value"), "MAZE");
  Press(w, o + "DifficultyPanel/Left");
  EXPECT_EQ(TextAt(w, o + "DifficultyPanel/Value"), "EASY");
  // Four world sizes show four dots, all filled at the largest; the others have five.
  const UiImage* world = w.Get<UiImage>(o + "WorldPanel/WorldPoints");
  EXPECT_EQ(world->sprite, "ui/points4.png");
  EXPECT_FLOAT_EQ(world->fillAmount * 5.0f, 4.0f);
  // Difficulty is at EASY, low in its range, yet its fill is 1. The fill says how much of the
  // five-dot row is shown, not how high the setting is: five levels give 5/5 = 1, four world sizes
  // 4/5 = 0.8.
  EXPECT_FLOAT_EQ(w.Get<UiImage>(o + "DifficultyPanel/DifficultyPoints")->fillAmount, 1.0f);
  Press(w, o + "Back");
  Press(w, kCanvas + "StartMenu/Buttons/Settings");
  const std::string s = kCanvas + "SettingsMenu/Buttons/";
  // The settings panel shows the EASY chosen in the options, because both panels work on the same
  // settings.
  EXPECT_EQ(TextAt(w, s + "DifficultyPanel/Value"), "EASY");
  Press(w, s + "GraphicsPanel/Right");
  EXPECT_EQ(TextAt(w, s + "GraphicsPanel/Value"), "MEDIUM");
}

TEST(MainMenu, DeleteIsOfferedOnlyForASlotHoldingAGame) {
  GameWorld w;
  WriteSlot(w, 2, "Level_1", 2);
  OpenMenu(w);
  Press(w, kCanvas + "StartMenu/Buttons/Start");
  const std::string b = kCanvas + "SavegameMenu/Buttons/";
  // With a game in slot 2 alone, the empty slots on both sides of it offer no Delete.
  EXPECT_FALSE(Active(w, b + "Delete_1"));
  EXPECT_TRUE(Active(w, b + "Delete_2"));
  EXPECT_FALSE(Active(w, b + "Delete_3"));
  Press(w, b + "Delete_2");
  Press(w, kCanvas + "SavegameMenu/ConfirmDelete/Yes");
  EXPECT_FALSE(Active(w, b + "Delete_2")) << "deleted: nothing left to delete";
}

// The "no gyroscope" message stands on its own box: what lies over the panel's buttons is
// near opaque, so they do not show through.
TEST(MainMenu, TheNoGyroscopeMessageHidesThePanelBelow) {
  GameWorld w;
  OpenMenu(w);
  Press(w, kCanvas + "StartMenu/Buttons/Start");
  Press(w, kCanvas + "SavegameMenu/Buttons/GameBlock_1_New");
  Press(w, kCanvas + "SelectMenu/Buttons/VR");
  ASSERT_TRUE(Active(w, kCanvas + "SelectMenu/Error")) << "no gyroscope here";
  UiSystem& ui = w->System<UiSystem>();
  // Takes the point where each covered button is drawn and asks what lies topmost there. That has
  // to be part of the message, and its image needs an alpha, the w of its color, of at least 0.95.
  for (const char* button : {"Standard", "VR"}) {
    Vec2 at;
    ASSERT_TRUE(ui.ScreenPointOf(*w.Find(kCanvas + "SelectMenu/Buttons/" + button), at));
    GameObject* top = ui.RaycastScreen(at);
    ASSERT_NE(top, nullptr) << button;
    EXPECT_TRUE(top->IsChildOf(*w.Find(kCanvas + "SelectMenu/Error"))) << top->name();
    const UiImage* cover = top->GetComponent<UiImage>();
    ASSERT_NE(cover, nullptr) << top->name();
    EXPECT_GE(cover->color.w, 0.95f) << button << " shows through " << top->name();
  }
}

}  // namespace
}  // namespace hush::test
