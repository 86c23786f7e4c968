// Advert spacing, the interstitial card, consent, and the page opener.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "MenuWorld.h"
#include "menus/AdNetwork.h"
#include "menus/AdService.h"
#include "menus/GDPRDialogue.h"
#include "menus/PageOpener.h"

namespace hush::test {
namespace {

// `fields` is spliced in right after the Settings component's type, so it must be empty or start
// with a comma, as in `, "useVR": true`. The Interstitial child starts inactive, so finding it
// active later means the service switched it on.
std::string AdSettings(const std::string& fields = "") {
  return R"({"name": "Settings", "tag": "Settings", "components": [{"type": "Settings")" + fields +
         R"(}, {"type": "AdService", "interstitialSeconds": 0.5}], "children": [
           {"name": "Interstitial", "active": false}]})";
}

// The player said yes to adverts, as these tests of when they show assume.
void Agree(GameWorld& w) {
  // Callers run this before loading the scene, so the answer is in place when the components
  // start.
  w->System<AdNetwork>().SetConsent(true);
  w->System<AdNetwork>().Initialize();
}

// Clock of the test: adverts at about 0 s and 10 s, a refusal 10 s after the second, then another
// try 171 s later. That last one is 181 s after the second advert but only 171 s after the
// refusal, so it passes only if a refused request does not restart the 180 s spacing.
TEST(AdService, TheFirstTwoAreServedThenOneEvery180Seconds) {
  GameWorld w;
  Agree(w);
  ASSERT_TRUE(w.Load(SceneJson("Level_2", {AdSettings()})));
  w.Frames(1);
  auto* ads = w.Get<AdService>("/Settings");
  // The two frames let the request take effect before its log lines and card are checked.
  auto request = [&] {
    ads->showInterstitial();
    w.Frames(2);
  };
  LogCapture log;
  request();
  EXPECT_EQ(log.Count("Interstitial Available"), 1);
  EXPECT_TRUE(ads->adIsActive);
  EXPECT_TRUE(Active(w, "/Settings/Interstitial")) << "our own card";
  EXPECT_FLOAT_EQ(w->clock().timeScale(), 1e-5f) << "the game holds still behind it";
  // The closing timer cannot run on game time: at a scale of 1e-5, half a game second would take
  // 50,000 real seconds.
  w.Frames(30);  // it closes by itself after half a second of real time
  EXPECT_FALSE(Active(w, "/Settings/Interstitial"));
  EXPECT_FALSE(ads->adIsActive);
  EXPECT_FLOAT_EQ(w->clock().timeScale(), 1.0f);
  w.Seconds(10);
  request();
  EXPECT_EQ(log.Count("Interstitial Available"), 2);
  // Ends the card at once instead of waiting out its half second.
  ads->CloseInterstitial();
  w.Seconds(10);
  request();
  // 180 - 10 = 170, counted from the second advert; counted from the first it would be about 160.
  EXPECT_TRUE(log.Has("Ad Cap Limit. Please wait 170 seconds."));
  EXPECT_EQ(log.Count("Interstitial Available"), 2);
  w.Seconds(171);
  request();
  EXPECT_EQ(log.Count("Interstitial Available"), 3);
  // Four requests, three cards: the refused request logs these two lines as well, so the spacing
  // is checked after them.
  EXPECT_EQ(log.Count("AllowAds"), 4);
  EXPECT_EQ(log.Count("Show Interstitial"), 4);
}

// The VR refusal comes earlier than the spacing one: "Show Interstitial" is not even logged.
// ForceInterstitial skips this check and gets its card in the same scene.
TEST(AdService, NoneInVrUnlessForced) {
  GameWorld w;
  Agree(w);
  ASSERT_TRUE(w.Load(SceneJson("Level_2", {AdSettings(R"(, "useVR": true)")})));
  w.Frames(1);
  auto* ads = w.Get<AdService>("/Settings");
  LogCapture log;
  ads->showInterstitial();
  w.Frames(2);
  EXPECT_TRUE(log.Has("Test Mode. No Ads possible."));
  EXPECT_FALSE(log.Has("Show Interstitial"));
  EXPECT_FALSE(ads->adIsActive);
  ads->ForceInterstitial();
  w.Frames(2);
  EXPECT_TRUE(log.Has("Interstitial Available"));
}

TEST(AdService, NoAdvertInTimeIsLoggedAndNothingShows) {
  GameWorld w;
  // With consent given, the missing advert is the only reason left for no card to show.
  w->System<AdNetwork>().SetConsent(true);
  w->System<AdNetwork>().SetUnavailable(true);
  ASSERT_TRUE(w.Load(SceneJson("Level_2", {AdSettings()})));
  w.Frames(1);
  LogCapture log;
  w.Get<AdService>("/Settings")->showInterstitial();
  // The checks at 29 s and 31 s bracket the time limit, so the message must come between them,
  // neither at once nor much later.
  w.Seconds(29);
  EXPECT_FALSE(log.Has("Cant reach ad server in desired time."));
  w.Seconds(2);
  EXPECT_TRUE(log.Has("Cant reach ad server in desired time."));
  EXPECT_FALSE(Active(w, "/Settings/Interstitial"));
}

// The answer to the consent question decides whether any card shows, the forced one before a
// phone-VR load included; the answer can be changed later.
TEST(AdService, ShowsCardsOnlyWithTheConsentOfThePlayer) {
  const struct {
    const char* name;
    int answer;  // -1 never answered, 0 no, 1 yes
    bool cards;
  } rows[] = {{"declined", 0, false}, {"never answered", -1, false}, {"agreed", 1, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    GameWorld w;
    AdNetwork& network = w->System<AdNetwork>();
    // For -1 nothing is recorded at all, which keeps "never answered" apart from a recorded no.
    // Both must show no card.
    if (row.answer >= 0) network.SetConsent(row.answer == 1);
    network.Initialize();
    ASSERT_TRUE(w.Load(SceneJson("Level_2", {AdSettings()})));
    w.Frames(1);
    auto* ads = w.Get<AdService>("/Settings");
    LogCapture log;
    // Two requests per world stay within the two adverts served without spacing, so consent alone
    // decides the outcome.
    for (bool forced : {false, true}) {
      forced ? ads->ForceInterstitial() : ads->showInterstitial();
      w.Frames(2);
      EXPECT_EQ(Active(w, "/Settings/Interstitial"), row.cards) << (forced ? "forced" : "ordinary");
      EXPECT_EQ(ads->adIsActive, row.cards);
      EXPECT_FLOAT_EQ(w->clock().timeScale(), row.cards ? 1e-5f : 1.0f);
      // Runs in the rows without a card too, where it has nothing to close. In the agreed row it
      // clears the first card, so the forced pass cannot pass on a leftover one.
      ads->CloseInterstitial();
      w.Frames(1);
    }
    EXPECT_EQ(log.Count("Interstitial Available"), row.cards ? 2 : 0);
    EXPECT_EQ(log.Has("No advertising consent: no advert shown."), !row.cards);
  }
}

// Agree is not called here: the dialogue's buttons are the only source of consent, and each answer
// must apply to the next request without reloading the scene.
TEST(AdService, ConsentGivenLaterInTheSettingsBringsTheCards) {
  GameWorld w;
  ASSERT_TRUE(w.Load(SceneJson(
      "MainMenu", {R"({"name": "Settings", "tag": "Settings", "components": [{"type": "Settings"},
        {"type": "AdService", "interstitialSeconds": 0.5}, {"type": "GDPRDialogue"}],
        "children": [{"name": "Canvas", "active": false}, {"name": "Interstitial", "active": false}]})"})));
  w.Frames(2);
  auto* dialogue = w.Get<GDPRDialogue>("/Settings");
  auto* ads = w.Get<AdService>("/Settings");
  dialogue->BtnDecline();
  ads->showInterstitial();
  w.Frames(2);
  EXPECT_FALSE(Active(w, "/Settings/Interstitial"));
  dialogue->BtnAgree();  // the settings panel's DATA PRIVACY opens the same dialogue
  ads->showInterstitial();
  w.Frames(2);
  EXPECT_TRUE(Active(w, "/Settings/Interstitial"));
  ads->CloseInterstitial();
  dialogue->BtnDecline();
  w.Seconds(181);  // past the spacing, so only the answer can refuse it
  ads->showInterstitial();
  w.Frames(2);
  EXPECT_FALSE(Active(w, "/Settings/Interstitial")) << "no again means no again";
}

// Two worlds share one data folder, like two runs of the game. The inner scope destroys the first
// world before the second starts, so the answer can only arrive through that folder.
TEST(GDPRDialogue, IsAskedOnceAndTheAnswerIsKept) {
  const std::string data = MakeTempDir("consent");
  const std::string scene = SceneJson(
      "MainMenu", {R"({"name": "Settings", "tag": "Settings", "components": [{"type": "Settings"},
        {"type": "GDPRDialogue"}], "children": [{"name": "Canvas", "active": false}]})"});
  {
    GameWorld w(data);
    ASSERT_TRUE(w.Load(scene));
    w.Frames(2);
    EXPECT_TRUE(Active(w, "/Settings/Canvas")) << "first run: the question";
    // The network waits for an answer, whichever it is: declining initializes it too, as checked
    // below.
    EXPECT_FALSE(w->System<AdNetwork>().initialized());
    w.Get<GDPRDialogue>("/Settings")->BtnDecline();
    EXPECT_FALSE(Active(w, "/Settings/Canvas"));
    EXPECT_TRUE(w->System<AdNetwork>().initialized());
  }
  GameWorld again(data);
  // Capturing starts before the load so that lines logged while the scene starts are caught.
  LogCapture log;
  ASSERT_TRUE(again.Load(scene));
  again.Frames(2);
  EXPECT_FALSE(Active(again, "/Settings/Canvas"));
  EXPECT_TRUE(log.Has("GDPR consent already set."));
  EXPECT_TRUE(again->System<AdNetwork>().initialized());
  // A kept no is a record with consent false; without the record the question would look
  // unanswered.
  EXPECT_TRUE(again->System<AdNetwork>().HasConsentRecord());
  EXPECT_FALSE(again->System<AdNetwork>().consent());
  std::filesystem::remove_all(data);
}

// Beyond the scheme, the rows refuse a bare "https:", a space or line break inside the address,
// and a leading dash, which a command-line program could read as an option.
TEST(PageOpener, OpensOnlyFileAndHttpsAddresses) {
  struct Row {
    const char* url;
    bool allowed;
  } rows[] = {
      {"https://example.org/games", true}, {"file:///usr/share/hush/pages/privacy.html", true},
      {"http://example.org/", false},      {"javascript:alert(1)", false},
      {"ftp://example.org/", false},       {"https:", false},
      {"https://example.org/a b", false},  {"https://example.org/\na", false},
      {"-https://example.org", false},     {"", false}};
  for (const Row& r : rows) EXPECT_EQ(PageOpener::Allowed(r.url), r.allowed) << r.url;
}

TEST(PageOpener, StartsTheOpenerWithTheAddressAsItsOneArgumentAndNoShell) {
  namespace fs = std::filesystem;
  const std::string dir = MakeTempDir("opener");
  const std::string script = dir + "/opener";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << dir << "/args\"\n";
  fs::permissions(script, fs::perms::owner_all);
  // A shell would run the touch commands in `$(...)`, in backticks and after `;`, creating m1, m2
  // and m3. `${IFS}` stands where a space would go, since an address with a space is refused
  // before the opener starts.
  const std::string url = "https://example.org/$(touch${IFS}" + dir + "/m1)`touch${IFS}" + dir +
                          "/m2`;touch${IFS}" + dir + "/m3&&x|y";
  {
    GameWorld w;
    PageOpener& opener = w->System<PageOpener>();
    opener.SetProgram(script);
    EXPECT_FALSE(opener.Open("http://example.org/"));
    ASSERT_TRUE(opener.Open(url));
    // A path relative to the content folder becomes an absolute file address, in a form that
    // Allowed accepts.
    const std::string page = opener.ContentPage("pages/privacy.html");
    EXPECT_EQ(page.rfind("file:///", 0), 0u) << page;
    EXPECT_TRUE(PageOpener::Allowed(page));
  }  // the world waits for the opener it started
  std::ifstream in(dir + "/args");
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "1|" + url);
  for (const char* m : {"/m1", "/m2", "/m3"}) EXPECT_FALSE(fs::exists(dir + m)) << m;
  fs::remove_all(dir);
}

// A scene names its pages: only the content folder's pages and https: addresses open; anything
// else is refused with one line and hands nothing to the opener.
TEST(PageOpener, OpensOnlyTheGamesOwnPages) {
  namespace fs = std::filesystem;
  const std::string content = MakeTempDir("pages");
  fs::create_directories(content + "/pages");
  std::ofstream(content + "/pages/privacy.html") << "<p>privacy</p>";
  // The world below uses this folder as its content. The file is also the target of the
  // UpOutOfPages row: it exists, so that refusal is about where it lies, not about a missing file.
  fs::copy_file(HUSH_CONTENT_DIR "/project.json", content + "/project.json");
  // The link's own path lies inside pages and only its target is outside, so the LinkOut row
  // passes only if links are resolved before the folder check.
  fs::create_symlink("/etc/passwd", content + "/pages/out.html");
  struct Row {
    const char* name;
    std::string page;
    bool opens;
  } rows[] = {
      {"ShippedPage", "pages/privacy.html", true},
      {"Https", "https://example.org/games", true},
      {"AbsolutePath", "/etc/passwd", false},
      {"UpAndOut", "../../../../etc/passwd", false},
      {"UpOutOfPages", "pages/../project.json", false},
      {"ContentFolderItself", "pages", false},
      {"LinkOut", "pages/out.html", false},
      {"FileAddress", "file:///etc/passwd", false},
      {"Empty", "", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A fresh world per row keeps opened() at this row's own count, and the capture begins after
    // the world is built, so its startup lines are not counted.
    EngineConfig config = TestWorld::DefaultConfig();
    config.contentDir = content;
    TestWorld w(config);
    PageOpener& opener = w->System<PageOpener>();
    LogCapture log;
    EXPECT_EQ(opener.OpenPage(r.page), r.opens);
    EXPECT_EQ(opener.opened().size(), r.opens ? 1u : 0u);
    if (!r.opens) {
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].text.find("not one of the game's pages"), std::string::npos);
    }
  }
  fs::remove_all(content);
}

// Checks the real content folder, not a temporary one. The names are fixed here, so renaming a
// page means changing this list too.
TEST(PageOpener, TheShippedPagesExist) {
  for (const char* p :
       {"pages/privacy.html", "pages/games.html", "pages/twitter.html", "pages/facebook.html"})
    EXPECT_TRUE(std::filesystem::exists(std::string(HUSH_CONTENT_DIR) + "/" + p)) << p;
}

}  // namespace
}  // namespace hush::test
