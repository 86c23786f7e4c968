/*
 * Lets a test run code that reaches its collaborators through role interfaces, and then look at
 * what that code did. The classes combine CallLog, which owns the list of recorded strings, with
 * one or two role interfaces, and their Reflect functions announce those roles. Event-like calls
 * are appended to the list as text, with an argument or remembered value joined on where it
 * matters. Plain setters just overwrite a public field, which a test can also preset, so they
 * leave no trace in the list. RegisterStandIns makes the types known to a registry.
 */
#pragma once
// Stand-ins for the components of later folders that core and player call through roles:
// each records the calls it received.

#include <string>
#include <vector>

#include "platform/reflect/TypeBuilder.h"
#include "platform/reflect/TypeRegistry.h"
#include "roles/AdvertisingRole.h"
#include "roles/GhostHearingRole.h"
#include "roles/GhostRole.h"
#include "roles/ImageFadeRole.h"
#include "roles/InteractionsRole.h"
#include "roles/MovementRole.h"
#include "roles/PostProcessingRole.h"
#include "roles/PushSoundRole.h"
#include "roles/ReticleRole.h"
#include "roles/ReticleSpriteRole.h"
#include "roles/ScreenFadeRole.h"
#include "roles/TouchMenuRole.h"

namespace hush::test {

/// Every call a stand-in received, in order ("InitGhost 3", "FadeIn").
class CallLog : public Behaviour {
  HUSH_COMPONENT(CallLog, Behaviour)
 public:
  std::vector<std::string> calls;
  // Compares whole entries, so an argument is part of the key: after InitGhost(3),
  // Count("InitGhost 3") gives 1 and Count("InitGhost") gives 0.
  int Count(const std::string& c) const {
    int n = 0;
    for (const auto& s : calls) n += s == c;
    return n;
  }
};

// One component plays both roles, so calls arriving through either interface share one list and
// their relative order can be checked.
class FakeGhost : public CallLog, public GhostRole, public GhostHearingRole {
  HUSH_COMPONENT(FakeGhost, CallLog)
 public:
  static void Reflect(TypeBuilder<FakeGhost>& t) { t.Plays<GhostRole>().Plays<GhostHearingRole>(); }
  void InitGhost(int mode) override { calls.push_back("InitGhost " + std::to_string(mode)); }
  void ResetPosition() override { calls.push_back("ResetPosition"); }
  void GetFollowPositions() override { calls.push_back("GetFollowPositions"); }
  void CalcUsePositions() override { calls.push_back("CalcUsePositions"); }
  void End() override { calls.push_back("End"); }
  // The entry carries no coordinates; the position goes to heard, where a later call replaces it.
  void SetFollowPosition(const Vec3& p) override {
    calls.push_back("SetFollowPosition");
    heard = p;
  }
  // Zero until the first SetFollowPosition, so only the log tells a call with the origin from no
  // call.
  Vec3 heard{0};
};

class FakeInteractions : public CallLog, public InteractionsRole {
  HUSH_COMPONENT(FakeInteractions, CallLog)
 public:
  // The reflected names differ from the members: InputMode maps to mode and _interactionDistance
  // to reach.
  static void Reflect(TypeBuilder<FakeInteractions>& t) {
    t.Field("InputMode", &FakeInteractions::mode)
        .Field("_interactionDistance", &FakeInteractions::reach)
        .Plays<InteractionsRole>();
  }
  // Starts at -1 so that an untouched mode differs from one set to 0.
  int mode = -1;
  float reach = 1.5f;
  int actionKey = 0;
  int inputMode() const override { return mode; }
  // This setter and the two below only store, so a test sees the last value but not how often it
  // was set.
  void SetInputMode(int m) override { mode = m; }
  float interactionDistance() const override { return reach; }
  void SetInteractionDistance(float d) override { reach = d; }
  void SetActionKey(int k) override { actionKey = k; }
  void Action() override { calls.push_back("Action"); }
};

class FakePostProcessing : public CallLog, public PostProcessingRole {
  HUSH_COMPONENT(FakePostProcessing, CallLog)
 public:
  static void Reflect(TypeBuilder<FakePostProcessing>& t) { t.Plays<PostProcessingRole>(); }
  int profile = -1;
  // Keeps both the latest value and the history: calls with 2 and then 0 leave profile at 0 and
  // two entries in the log.
  void SetProfileNumber(int p) override {
    profile = p;
    calls.push_back("SetProfileNumber " + std::to_string(p));
  }
  void BlurOn() override { calls.push_back("BlurOn"); }
  void BlurOff() override { calls.push_back("BlurOff"); }
};

class FakeAds : public CallLog, public AdvertisingRole {
  HUSH_COMPONENT(FakeAds, CallLog)
 public:
  static void Reflect(TypeBuilder<FakeAds>& t) { t.Plays<AdvertisingRole>(); }
  void showInterstitial() override { calls.push_back("showInterstitial"); }
};

class FakeTouchMenu : public CallLog, public TouchMenuRole {
  HUSH_COMPONENT(FakeTouchMenu, CallLog)
 public:
  static void Reflect(TypeBuilder<FakeTouchMenu>& t) { t.Plays<TouchMenuRole>(); }
  void LoadPauseMenu() override { calls.push_back("LoadPauseMenu"); }
  void LoadDeathMenu() override { calls.push_back("LoadDeathMenu"); }
  void LoadGameEndMenu() override { calls.push_back("LoadGameEndMenu"); }
};

class FakeImageFade : public CallLog, public ImageFadeRole {
  HUSH_COMPONENT(FakeImageFade, CallLog)
 public:
  static void Reflect(TypeBuilder<FakeImageFade>& t) { t.Plays<ImageFadeRole>(); }
  void FadeIn() override { calls.push_back("FadeIn"); }
  void FadeOut() override { calls.push_back("FadeOut"); }
  void SetAlpha(float a) override {
    // The cast drops the fraction, which keeps entries short: 1.0 is logged as "SetAlpha 1", but
    // 0.5 becomes "SetAlpha 0", the same as 0.
    calls.push_back("SetAlpha " + std::to_string(static_cast<int>(a)));
  }
};

class FakeScreenFade : public CallLog, public ScreenFadeRole {
  HUSH_COMPONENT(FakeScreenFade, CallLog)
 public:
  static void Reflect(TypeBuilder<FakeScreenFade>& t) { t.Plays<ScreenFadeRole>(); }
  // Remembered from SetFadeTime and written into each later fade entry, so the time has to be set
  // before the fade it belongs to.
  float time = 0;
  void SetFadeTime(float s) override { time = s; }
  // std::to_string gives six decimals and the first three characters are kept: 1.5 becomes
  // "1.500000" and is logged as "FadeOut 1.5". The cut doesn't round, so 0.25 reads "0.2".
  void FadeOut() override { calls.push_back("FadeOut " + std::to_string(time).substr(0, 3)); }
  void FadeIn() override { calls.push_back("FadeIn " + std::to_string(time).substr(0, 3)); }
};

class FakeReticle : public CallLog, public ReticleRole, public ReticleSpriteRole {
  HUSH_COMPONENT(FakeReticle, CallLog)
 public:
  static void Reflect(TypeBuilder<FakeReticle>& t) {
    t.Plays<ReticleRole>().Plays<ReticleSpriteRole>();
  }
  bool active = false;
  float spriteSpeed = 1.0f;
  void SetReticleActive(bool a) override { active = a; }
  // Clears the flag and logs, whereas SetReticleActive(false) only clears it; the log therefore
  // tells the two ways of switching off apart.
  void HideReticle() override { active = false, calls.push_back("HideReticle"); }
  float speed() const override { return spriteSpeed; }
  void SetSpeed(float s) override { spriteSpeed = s; }
};

class FakeMovement : public CallLog, public MovementRole {
  HUSH_COMPONENT(FakeMovement, CallLog)
 public:
  static void Reflect(TypeBuilder<FakeMovement>& t) {
    t.Field("kind", &FakeMovement::kind).Plays<MovementRole>();
  }
  // Held as an int for the reflected field and cast in movementKind() without a range check, so a
  // scene must give the number of an existing enumerator.
  int kind = 0;  // MovementKind
  bool useTouchButton = true;
  ControllerBindings bindings;
  MovementKind movementKind() const override { return static_cast<MovementKind>(kind); }
  void SetUseTouchButton(bool on) override { useTouchButton = on; }
  // Stores a copy, so a test can read the bindings after the caller's object has gone.
  void SetBindings(const ControllerBindings& b) override { bindings = b; }
};

class FakeMoving : public CallLog, public PushSoundRole {
  HUSH_COMPONENT(FakeMoving, CallLog)
 public:
  static void Reflect(TypeBuilder<FakeMoving>& t) { t.Plays<PushSoundRole>(); }
  void MakeSound() override { calls.push_back("MakeSound"); }
};

/// Registers every stand-in.
inline void RegisterStandIns(TypeRegistry& r) {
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

}  // namespace hush::test
