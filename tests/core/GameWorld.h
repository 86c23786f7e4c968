/*
 * Builds a throwaway content folder on disk, starts an engine on it through TestWorld and
 * registers the component types, so that scene text can name them. The fakes share CallLog as
 * their base and add hook interfaces; they either append a line to their log or keep the value
 * they were handed, and a test reads that back after running frames. The JSON helpers return
 * single objects, which SceneJson joins into the text that Load or AddScene takes. Objects found
 * through a GameWorld belong to its engine, so the world must outlive their use.
 */
#pragma once
// A headless engine for the game core and player tests: its own data folder and content
// folder (project table plus tiny stand-in scenes for the ones the stage flow loads), the
// core, player and audio types, and stand-ins for the later parts the core calls through
// its hook interfaces.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "core/AdvertisingHooks.h"
#include "core/GhostHooks.h"
#include "core/InteractionHooks.h"
#include "core/PostProcessingHooks.h"
#include "core/RegisterCore.h"
#include "core/TouchMenuHooks.h"
#include "platform/reflect/TypeBuilder.h"
#include "player/GhostHearingHooks.h"
#include "player/ImageFadeHooks.h"
#include "player/MovementHooks.h"
#include "player/MovingHooks.h"
#include "player/RegisterPlayer.h"
#include "player/ReticleHooks.h"
#include "player/ReticleSpriteHooks.h"
#include "player/ScreenFadeHooks.h"

#if HUSH_HAS_AUDIO
#include "platform/audio/RegisterAudio.h"
#endif
#if HUSH_HAS_PHYSICS
#include "platform/physics/RegisterPhysics.h"
#endif
#if HUSH_HAS_ANIM
#include "platform/anim/RegisterAnim.h"
#endif

namespace hush::test {

/// Every call a stand-in received, in order ("InitGhost 3", "FadeIn").
class CallLog : public Behaviour {
  HUSH_COMPONENT(CallLog, Behaviour)
 public:
  std::vector<std::string> calls;
  // Matches whole entries, arguments included: after InitGhost(3), counting "InitGhost 3" gives 1
  // and counting "InitGhost" gives 0.
  int Count(const std::string& c) const {
    int n = 0;
    for (const auto& s : calls) n += s == c;
    return n;
  }
};

// One component answers both ghost interfaces, so calls made through either of them land in the
// same log, in order.
class FakeGhost : public CallLog, public GhostHooks, public GhostHearingHooks {
  HUSH_COMPONENT(FakeGhost, CallLog)
 public:
  void InitGhost(int mode) override { calls.push_back("InitGhost " + std::to_string(mode)); }
  void ResetPosition() override { calls.push_back("ResetPosition"); }
  void GetFollowPositions() override { calls.push_back("GetFollowPositions"); }
  void CalcUsePositions() override { calls.push_back("CalcUsePositions"); }
  void End() override { calls.push_back("End"); }
  // The log entry leaves out the point; heard holds it, and a later call overwrites it.
  void SetFollowPosition(const Vec3& p) override {
    calls.push_back("SetFollowPosition");
    heard = p;
  }
  Vec3 heard{0};
};

// Logs nothing: its setters only store, so tests check the fields and calls stays empty.
class FakeInteractions : public CallLog, public InteractionHooks {
  HUSH_COMPONENT(FakeInteractions, CallLog)
 public:
  // Makes these two values settable from scene JSON under the names given here. actionKey is not
  // listed, so only SetActionKey or a test changes it.
  static void Reflect(TypeBuilder<FakeInteractions>& t) {
    t.Field("InputMode", &FakeInteractions::mode)
        .Field("_interactionDistance", &FakeInteractions::reach);
  }
  // Stays -1 until a scene or SetInputMode gives it a value, which lets a test tell an unset mode
  // from mode 0.
  int mode = -1;
  float reach = 1.5f;
  int actionKey = 0;
  int inputMode() const override { return mode; }
  void SetInputMode(int m) override { mode = m; }
  float interactionDistance() const override { return reach; }
  void SetInteractionDistance(float d) override { reach = d; }
  void SetActionKey(int k) override { actionKey = k; }
};

// Keeps the latest profile number and also logs each change, so a test can check the final state
// or the steps that led to it.
class FakePostProcessing : public CallLog, public PostProcessingHooks {
  HUSH_COMPONENT(FakePostProcessing, CallLog)
 public:
  int profile = -1;
  void SetProfileNumber(int p) override {
    profile = p;
    calls.push_back("SetProfileNumber " + std::to_string(p));
  }
  void BlurOn() override { calls.push_back("BlurOn"); }
  void BlurOff() override { calls.push_back("BlurOff"); }
};

class FakeAds : public CallLog, public AdvertisingHooks {
  HUSH_COMPONENT(FakeAds, CallLog)
 public:
  void showInterstitial() override { calls.push_back("showInterstitial"); }
};

class FakeTouchMenu : public CallLog, public TouchMenuHooks {
  HUSH_COMPONENT(FakeTouchMenu, CallLog)
 public:
  void LoadDeathMenu() override { calls.push_back("LoadDeathMenu"); }
  void LoadGameEndMenu() override { calls.push_back("LoadGameEndMenu"); }
};

class FakeImageFade : public CallLog, public ImageFadeHooks {
  HUSH_COMPONENT(FakeImageFade, CallLog)
 public:
  void FadeIn() override { calls.push_back("FadeIn"); }
  void FadeOut() override { calls.push_back("FadeOut"); }
  void SetAlpha(float a) override {
    // The cast drops the fraction, so 1.0 is logged as "SetAlpha 1" but 0.5 as "SetAlpha 0"; the
    // log cannot tell partial values below 1 apart.
    calls.push_back("SetAlpha " + std::to_string(static_cast<int>(a)));
  }
};

class FakeScreenFade : public CallLog, public ScreenFadeHooks {
  HUSH_COMPONENT(FakeScreenFade, CallLog)
 public:
  // SetFadeTime stores this without logging it. The fades below put it in their entries, so the
  // time must be set before the fade starts.
  float time = 0;
  void SetFadeTime(float s) override { time = s; }
  // to_string writes six decimals and the first three characters are kept: 1.5 becomes "1.500000"
  // and is logged as "FadeOut 1.5". A time of 10 or more loses its decimals, 10.5 giving "10.".
  void FadeOut() override { calls.push_back("FadeOut " + std::to_string(time).substr(0, 3)); }
  void FadeIn() override { calls.push_back("FadeIn " + std::to_string(time).substr(0, 3)); }
};

// Only HideReticle is logged. SetReticleActive(false) leaves the same state but no entry, so the
// log tells the two apart.
class FakeReticle : public CallLog, public ReticleHooks, public ReticleSpriteHooks {
  HUSH_COMPONENT(FakeReticle, CallLog)
 public:
  bool active = false;
  float spriteSpeed = 1.0f;
  void SetReticleActive(bool a) override { active = a; }
  void HideReticle() override { active = false, calls.push_back("HideReticle"); }
  float speed() const override { return spriteSpeed; }
  void SetSpeed(float s) override { spriteSpeed = s; }
};

// Stands in for any kind of movement: kind picks which, and PlayerJson puts four of these on one
// object, with kinds 0 to 3.
class FakeMovement : public CallLog, public MovementHooks {
  HUSH_COMPONENT(FakeMovement, CallLog)
 public:
  static void Reflect(TypeBuilder<FakeMovement>& t) { t.Field("kind", &FakeMovement::kind); }
  int kind = 0;  // MovementKind
  bool useTouchButton = true;
  ControllerBindings bindings;
  // The cast is unchecked, so the number written in the scene has to be a value of MovementKind.
  MovementKind movementKind() const override { return static_cast<MovementKind>(kind); }
  void SetUseTouchButton(bool on) override { useTouchButton = on; }
  void SetBindings(const ControllerBindings& b) override { bindings = b; }
};

// PlayerJson does not include this one; a test that needs it has to add it, for example through
// extraRoot.
class FakeMoving : public CallLog, public MovingHooks {
  HUSH_COMPONENT(FakeMoving, CallLog)
 public:
  void MakeSound() override { calls.push_back("MakeSound"); }
};

inline std::string MakeTempDir(const char* what) {
  std::string t =
      (std::filesystem::temp_directory_path() / (std::string("hush-") + what + "-XXXXXX")).string();
  // mkdtemp creates the folder and writes its unique ending over the six X characters in t's own
  // buffer, which is why t must be writable. The path is copied into the returned string.
  return mkdtemp(t.data());
}

class GameWorld {
 public:
  /// A world with a fresh data folder, or with `dataDir` (kept afterwards) to play a later run.
  explicit GameWorld(const std::string& dataDir = "")
      : data_(dataDir.empty() ? MakeTempDir("data") : dataDir),
        ownsData_(dataDir.empty()),
        content_(MakeTempDir("content")),
        world_(Config()) {
    // Types are registered here, before a test can call Load, because scenes name their components
    // by type.
    TypeRegistry& r = world_->types();
    RegisterCoreTypes(r);
    RegisterPlayerTypes(r);
#if HUSH_HAS_AUDIO
    RegisterAudioTypes(r);
#endif
#if HUSH_HAS_PHYSICS
    RegisterPhysicsTypes(r);
#endif
#if HUSH_HAS_ANIM
    RegisterAnimTypes(r);
#endif
    r.Register<CallLog>();
    r.Register<FakeGhost>();
    r.Register<FakeInteractions>();
    r.Register<FakePostProcessing>();
    r.Register<FakeAds>();
    r.Register<FakeTouchMenu>();
    r.Register<FakeImageFade>();
    r.Register<FakeScreenFade>();
    r.Register<FakeReticle>();
    r.Register<FakeMovement>();
    r.Register<FakeMoving>();
  }
  ~GameWorld() {
    std::error_code ec;
    // Only a folder made by this object is removed. To play two runs on the same data, make the
    // folder outside and pass it to both worlds, since a world that made its own deletes it here.
    // The error code keeps a failed removal from throwing out of the destructor.
    if (ownsData_) std::filesystem::remove_all(data_, ec);
    // This deletes the animations link itself, not the shipped files it points to, because
    // remove_all does not follow symbolic links.
    std::filesystem::remove_all(content_, ec);
  }

  Engine& engine() {
    return world_.engine();
  }
  Engine* operator->() {
    return &world_.engine();
  }
  TestWorld& world() {
    return world_;
  }
  const std::string& dataDir() const {
    return data_;
  }
  const std::string& contentDir() const {
    return content_;
  }

  /// Writes a scene file into this world's content folder.
  void AddScene(const std::string& name, const std::string& json) {
    // Opening the file truncates it, so a scene with the name of a placeholder, such as Level_2,
    // replaces that placeholder.
    std::ofstream(content_ + "/scenes/" + name + ".json") << json;
  }
  bool Load(const std::string& json) {
    return world_.Load(json);
  }
  void Frames(int n) {
    world_.Frames(n);
  }
  void Seconds(float s) {
    world_.Seconds(s);
  }
  GameObject* Find(const std::string& path) {
    return world_.Find(path);
  }
  template <typename T>
  T* Get(const std::string& path) {
    // A path that finds no object gives null instead of a crash, so callers should check the
    // result before using it.
    GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

 private:
  // Runs while world_ is still being constructed, so it may use data_ and content_ but must not
  // touch world_.
  EngineConfig Config() {
    namespace fs = std::filesystem;
    fs::create_directories(content_ + "/scenes");
    fs::create_directories(content_ + "/templates");
    // Throws when the project table is missing, which stops the test here, before an engine starts
    // without it.
    fs::copy_file(std::string(HUSH_CONTENT_DIR) + "/project.json", content_ + "/project.json");
    // The game's clips and controllers, as they ship.
    fs::create_directory_symlink(std::string(HUSH_CONTENT_DIR) + "/animations",
                                 content_ + "/animations");
    for (const char* t : {"player"}) {
      const std::string src = std::string(HUSH_CONTENT_DIR) + "/templates/" + t + ".json";
      // Unlike the project table, a template that does not exist is skipped without an error.
      if (fs::exists(src)) fs::copy_file(src, content_ + "/templates/" + t + ".json");
    }
    for (const char* s :
         {"Level_End_Death", "Level_End_FullGame", "MainMenu", "Oculus_MainMenu", "Level_2"}) {
      // Level_2, for example, becomes {"scene": "Level_2", "objects": [{"name": "Marker"}]}:
      // enough to load, and cheap.
      std::ofstream(content_ + "/scenes/" + s + ".json")
          << R"({"scene": ")" << s << R"(", "objects": [{"name": "Marker"}]})";
    }
    // Takes the defaults of TestWorld and changes only the two folders.
    EngineConfig c = TestWorld::DefaultConfig();
    c.dataDir = data_;
    c.contentDir = content_;
    return c;
  }

  std::string data_;
  bool ownsData_;
  std::string content_;
  // Must stay the last member: members are built in the order they are declared, and Config()
  // reads data_ and content_ to set up this one.
  TestWorld world_;
};

/// The player object of the game's layout, with stand-ins for the parts of later modules.
/// `extraRoot` adds components to the root (JSON objects, comma-led); `playerFields` and
/// `motorFields` are extra members of its Player and RBCharacterController (comma-led).
inline std::string PlayerJson(const std::string& extraRoot = "",
                              const std::string& playerFields = "",
                              const std::string& motorFields = "") {
  // Stays empty without physics, since the type is not registered then. The comma is part of the
  // text, so the component list is valid JSON either way.
  std::string cc;
#if HUSH_HAS_PHYSICS
  cc = R"({"type": "CharacterController", "height": 1.8, "radius": 0.3, "skinWidth": 0.08},)";
#endif
  // The extra strings are pasted in unchanged, right after an existing member or component. That
  // is why they start with a comma, and why an empty one still leaves valid JSON.
  return R"({"name": "Player", "tag": "Playr", "position": [0, 1, 0], "components": [)" + cc +
         R"({"type": "Player")" + playerFields + R"(},
      {"type": "RBCharacterController")" +
         motorFields + R"(},
      {"type": "FakeMovement", "kind": 0}, {"type": "FakeMovement", "kind": 1},
      {"type": "FakeMovement", "kind": 2}, {"type": "FakeMovement", "kind": 3})" +
         extraRoot + R"(],
    "children": [
      {"name": "Body", "children": [
        {"name": "Head", "position": [0, 0.7, 0], "euler": [20, 0, 0], "children": [
          {"name": "Eyes", "children": [
            {"name": "Camera", "tag": "MainCamera", "children": [
              {"name": "FXCanvas", "children": [
                {"name": "Damage1", "components": [{"type": "FakeImageFade"}]},
                {"name": "Damage2", "components": [{"type": "FakeImageFade"}]},
                {"name": "Damage3", "components": [{"type": "FakeImageFade"}]}]}]}]}]},
        {"name": "Shoulder", "children": [{"name": "Arm"}]}]},
      {"name": "Interface", "children": [
        {"name": "TouchControls", "active": false}, {"name": "VRMenu", "active": false}]},
      {"name": "Eyelids", "components": [{"type": "FakeScreenFade"}]},
      {"name": "Reticle", "components": [{"type": "FakeReticle"}]},
      {"name": "Interactions", "components": [{"type": "FakeInteractions"}]}]})";
}

/// A settings object; `fields` are extra JSON members of its Settings (comma-led).
inline std::string SettingsJson(const std::string& fields = "", const std::string& extra = "") {
  // `extra` lands after the Settings component in the same list, so it holds whole components,
  // comma-led too: , {"type": "CallLog"} adds a log to the object.
  return R"({"name": "Settings", "tag": "Settings", "components": [{"type": "Settings")" + fields +
         "}" + extra + "]}";
}

// Puts Stages on the same object as Management. The flag is spelled out as a word because JSON
// wants true or false, where to_string would give 1 or 0.
inline std::string ManagementJson(int stage, bool loadable) {
  return R"({"name": "Management", "tag": "Management", "components": [{"type": "Management", "Stage": )" +
         std::to_string(stage) + R"(, "loadableStage": )" + (loadable ? "true" : "false") +
         R"(}, {"type": "Stages"}]})";
}

// The name is not escaped, so it must not contain quotes or backslashes.
inline std::string SceneJson(const std::string& name, const std::vector<std::string>& objects) {
  std::string s = R"({"scene": ")" + name + R"(", "objects": [)";
  // The separator goes before each object but the first, so two objects get one comma and an empty
  // list gives "objects": [], still valid JSON.
  for (size_t i = 0; i < objects.size(); ++i) s += (i ? ",\n" : "") + objects[i];
  return s + "]}";
}

}  // namespace hush::test
