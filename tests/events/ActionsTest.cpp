/*
 * Drives event actions, a sliding mover, a push sound and an ammunition refill in small scenes
 * written as JSON, then reads the result from the target object. Actions start in one of two ways:
 * putting the player at kInZone makes the Eventer on /Ev run the action components beside it, or a
 * test calls the component directly and leaves the zone out. Game time has to run between the
 * start and the check for anything timed, so the sampling moments matter as much as the expected
 * values. The table tests load a new world for each row, so no state carries over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EventsWorld.h"
#include "events/EventAction.h"
#include "events/Event_Fade.h"
#include "events/Event_MoveObject.h"
#include "events/Event_SpawnAmmo.h"
#include "events/Event_Teleport.h"
#include "events/MoveTo.h"
#include "events/Moving.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "roles/AmmoBoxRole.h"
#include "roles/GunRole.h"
#include "roles/PushSoundRole.h"

namespace hush::test {
namespace {

// An event at the origin with a zone and one action (JSON component), plus `others`.
std::string ActionEvent(const std::string& action) {
  // `action` is spliced in after a comma that is already written here, so it must be one or more
  // complete component objects without a leading comma.
  return R"({"name": "Ev", "components": [{"type": "Eventer"}, )" + ZoneComponents() + ", " +
         action + "]}";
}

// The box has neither a Rigidbody nor an Animation, so rows that read those depend on the action
// to supply them. Its alpha starts at 1, the value the fades count down from.
const char* kBox = R"({"name": "Box", "position": [4, 0.5, 4], "components": [
    {"type": "BoxCollider", "size": [1, 1, 1]},
    {"type": "MeshRenderer", "mesh": "cube", "material": {"color": [1, 0, 0, 1]}}]})";

// A row passes through the same steps: load, set the start state, step into the zone, wait
// `seconds`, check. The waits are chosen per kind: the jump scare is looked at after 0.1 s, half
// its 0.2 s delay, so this row covers only the hidden phase.
TEST(EventActions, EachKindDoesItsOneThing) {
  struct Row {
    const char* kind;
    std::string action;
    std::function<void(EventsWorld&)> check;
    float seconds = 0.1f;  // after firing
  } rows[] = {
      {"Event_Object on", R"({"type": "Event_Object", "_Object": {"ref": "/Box"}})",
       [](EventsWorld& e) { EXPECT_TRUE(e.active("/Box")); }},
      {"Event_Object off",
       R"({"type": "Event_Object", "_Object": {"ref": "/Box"}, "_State": false})",
       [](EventsWorld& e) { EXPECT_FALSE(e.active("/Box")); }},
      {"Event_Audio", R"({"type": "Event_Audio", "_AudioClip": "preset:gong", "_Volume": 0.3})",
       [](EventsWorld& e) {
         AudioSource* s = e.w.Get<AudioSource>("/Ev");
         EXPECT_TRUE(s->isPlaying());
         EXPECT_FLOAT_EQ(s->volume, 0.3f);
       }},
      {"Event_Animation",
       R"({"type": "Event_Animation", "_AnimationObject": {"ref": "/Box"},
           "_AnimationClip": "interact_shake"})",
       [](EventsWorld& e) {
         EXPECT_TRUE(e.w.Get<Animation>("/Box")->IsPlaying("interact_shake"));
       }},
      {"Event_MoveObject up wins over forward",
       R"({"type": "Event_MoveObject", "_Object": {"ref": "/Box"}, "_MovePower": 500,
           "selectDirection": {"forward": true, "up": true}})",
       [](EventsWorld& e) {
         Rigidbody* b = e.w.Get<Rigidbody>("/Box");
         ASSERT_NE(b, nullptr) << "the target gets a body";
         // Both flags are set in the row, so a rise in y together with a z speed near zero shows
         // that forward was dropped and not blended in.
         EXPECT_GT(b->velocity().y, 0.5f);
         EXPECT_NEAR(b->velocity().z, 0, 1e-3);
       },
       0.06f},
      {"Event_JumpScare shows after its delay",
       R"({"type": "Event_JumpScare", "_Object": {"ref": "/Box"}, "_delay": 0.2, "_time": 1})",
       [](EventsWorld& e) { EXPECT_FALSE(e.active("/Box")); }, 0.1f},
      {"Event_RegainHP is for interactables only", R"({"type": "Event_RegainHP", "RegainHP": 2})",
       [](EventsWorld& e) {
         // HP was set to 1 before the event fired and is still 1, so the zone did not heal. The
         // direct Action() then adds 2, giving 3.
         EXPECT_EQ(e.w.Get<Player>("/Player")->HP, 1);
         e.w.Get<EventAction>("/Ev")->Action();
         EXPECT_EQ(e.w.Get<Player>("/Player")->HP, 3);
       }},
      {"Event_Fade to transparent",
       R"({"type": "Event_Fade", "_Object": {"ref": "/Box"}, "_time": 0.5})",
       [](EventsWorld& e) {
         // After 0.2 s of a 0.5 s fade the alpha should be near 1 - 0.2/0.5 = 0.6. The wide bounds
         // only prove that the fade is under way, neither untouched nor finished.
         const float a = e.w.Get<MeshRenderer>("/Box")->material.color.w;
         EXPECT_LT(a, 0.9f);
         EXPECT_GT(a, 0.0f);
       },
       0.2f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    EventsWorld e;
    // The fade must outlive the event's switch-off: it sits on its own object.
    const bool own = std::string(r.kind).rfind("Event_Fade", 0) == 0;
    std::vector<std::string> objs = {kBox};
    // The two branches differ only in the looping AudioSource placed before the action. The object
    // is named Ev in both, so the lookups below serve either one.
    if (own) {
      objs.push_back(R"({"name": "Ev", "components": [{"type": "Eventer"}, )" + ZoneComponents() +
                     R"(, {"type": "AudioSource", "clip": "preset:ambience", "loop": true}, )" +
                     r.action + "]}");
    } else {
      objs.push_back(ActionEvent(r.action));
    }
    ASSERT_TRUE(e.Load(1, objs));
    // The box loads switched on, so without this the "on" row would pass even if the action did
    // nothing.
    if (std::string(r.kind) == "Event_Object on") e.w.Find("/Box")->SetActive(false);
    e.w.Get<Player>("/Player")->HP = 1;
    e.Place(kInZone);
    // Some rows expect something not to happen, such as the box staying hidden or HP staying at 1.
    // They would pass with an event that never fired, so firing is asserted first.
    ASSERT_TRUE(e.event("/Ev")->activated);
    e.w.Seconds(r.seconds);
    r.check(e);
  }
}

TEST(EventActions, TheEventRunsKindsInItsOwnOrder) {
  // Two switches of one object: objects are switched before jump scares run, and within a kind
  // in component order, so the last Event_Object wins and the scare (delay 0) shows it again.
  EventsWorld e;
  // The scare stands first in the list, yet has to act last. Run in plain list order, the scare
  // would show the box and the final Event_Object would hide it again, so the closing check would
  // fail. A `_time` of 5 keeps the box shown well past the single frame that is waited.
  ASSERT_TRUE(e.Load(1, {kBox, R"({"name": "Ev", "components": [
      {"type": "Event_JumpScare", "_Object": {"ref": "/Box"}, "_time": 5},
      {"type": "Eventer"}, )" + ZoneComponents() +
                                   R"(,
      {"type": "AudioSource", "clip": "preset:ambience", "loop": true},
      {"type": "Event_Object", "_Object": {"ref": "/Box"}, "_State": true},
      {"type": "Event_Object", "_Object": {"ref": "/Box"}, "_State": false}]})"}));
  EXPECT_FALSE(e.active("/Box")) << "the jump scare hides its object at creation";
  e.w.Get<AudioSource>("/Ev")->Play();
  e.Place(kInZone);
  e.w.Frames(1);
  EXPECT_TRUE(e.active("/Box"));
}

TEST(EventActions, AJumpScareShowsAfterItsDelayForItsTime) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {kBox, R"({"name": "Scarer", "components": [
      {"type": "Event_JumpScare", "_Object": {"ref": "/Box"}, "_delay": 0.5, "_time": 1}]})"}));
  // With a delay of 0.5 and a time of 1 the box is visible from 0.5 s to 1.5 s. The samples fall
  // at 0.4, 0.6, 1.4 and 1.7 s, one on each side of both edges.
  e.w.Get<EventAction>("/Scarer")->Action();
  e.w.Seconds(0.4f);
  EXPECT_FALSE(e.active("/Box"));
  e.w.Seconds(0.2f);
  EXPECT_TRUE(e.active("/Box"));
  e.w.Seconds(0.8f);
  EXPECT_TRUE(e.active("/Box"));
  e.w.Seconds(0.3f);
  EXPECT_FALSE(e.active("/Box"));
}

TEST(EventActions, AFadeOfOneSecondEndsJustShortOfItsEndAlpha) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {kBox, R"({"name": "Fader", "components": [
      {"type": "Event_Fade", "_Object": {"ref": "/Box"}, "_time": 1}]})"}));
  auto* fade = e.w.Get<Event_Fade>("/Fader");
  fade->Action();
  e.w.Seconds(1.5f);
  // 50 frames a second: the last step set is t = 49/50.
  EXPECT_NEAR(e.w.Get<MeshRenderer>("/Box")->material.color.w, 1.0f / 50, 1e-3);
  // Setting the alpha takes effect without a frame in between and leaves the colour channels
  // alone: red is still 1.
  fade->SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(e.w.Get<MeshRenderer>("/Box")->material.color.w, 0.25f);
  EXPECT_FLOAT_EQ(e.w.Get<MeshRenderer>("/Box")->material.color.x, 1.0f);
}

// A move or fade of no length lands on its end at once; fades take sprites with the meshes.
TEST(EventActions, NoLengthReachesTheEndAtOnceAndFadesTakeSprites) {
  struct Row {
    const char* name;
    const char* component;  // on "/Actor", which also holds a mesh box and a sprite child
    std::function<void(GameObject&)> act;
    float seconds;
    std::function<void(EventsWorld&)> check;
  } rows[] = {
      {"move of 0 s", R"({"type": "MoveTo", "_TargetPosition": [1, 0, 2], "time": 0})",
       [](GameObject& a) { a.GetComponent<MoveTo>()->MoveToTargetPosition(); }, 0.1f,
       [](EventsWorld& e) {
         // The actor starts at (4, 0.5, 4), so landing on (1, 0, 2) shows that the target is a
         // local position and not an offset. Exact equality holds because a move of no length has
         // no last step that falls short.
         EXPECT_EQ(e.w.Find("/Actor")->transform().localPosition(), Vec3(1, 0, 2));
       }},
      {"fade out of 0 s", R"({"type": "Event_Fade", "_Object": {"ref": "/Actor"}, "_time": 0})",
       [](GameObject& a) { a.GetComponent<Event_Fade>()->Action(); }, 0.1f,
       [](EventsWorld& e) {
         EXPECT_EQ(e.w.Get<MeshRenderer>("/Actor")->material.color.w, 0.0f);
         EXPECT_EQ(e.w.Get<SpriteRenderer>("/Actor/Sprite")->color.w, 0.0f);
       }},
      {"fade of 1 s takes the sprite along",
       R"({"type": "Event_Fade", "_Object": {"ref": "/Actor"}, "_time": 1})",
       [](GameObject& a) { a.GetComponent<Event_Fade>()->Action(); }, 1.5f,
       [](EventsWorld& e) {
         EXPECT_NEAR(e.w.Get<MeshRenderer>("/Actor")->material.color.w, 1.0f / 50, 1e-3);
         EXPECT_NEAR(e.w.Get<SpriteRenderer>("/Actor/Sprite")->color.w, 1.0f / 50, 1e-3);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EventsWorld e;
    // The std::string wrapper is needed: a raw literal and the `const char*` component cannot be
    // joined with +.
    ASSERT_TRUE(e.Load(1, {std::string(R"({"name": "Actor", "position": [4, 0.5, 4], "components": [
        {"type": "MeshRenderer", "mesh": "cube", "material": {"color": [1, 0, 0, 1]}}, )") +
                           r.component + R"(],
        "children": [{"name": "Sprite", "components": [
            {"type": "SpriteRenderer", "sprite": "generated:circle"}]}]})"}));
    r.act(*e.w.Find("/Actor"));
    e.w.Seconds(r.seconds);
    r.check(e);
  }
}

TEST(EventActions, TeleportAndTimedReturnIgnoresASecondRequestAndHoldsTheEvent) {
  EventsWorld e;
  ASSERT_TRUE(
      e.Load(1, {R"({"name": "Target", "position": [10, 3, 10]})",
                 R"({"name": "Ev", "components": [{"type": "Eventer"}, )" + ZoneComponents() +
                     R"(, {"type": "Event_Teleport", "_TargetTransform": {"ref": "/Target"},
                                   "_StaticY": true, "Timer": 1}]})"}));
  GameObject* player = e.w.Find("/Player");
  e.Place(kInZone);
  // Height is read after the player was placed, so the later comparison uses where they actually
  // stand. The target lies at y = 3, which would show up if the height were copied.
  const float y = player->transform().position().y;
  auto* tp = e.w.Get<Event_Teleport>("/Ev");
  EXPECT_TRUE(tp->Active_);
  e.w.Seconds(0.15f);
  EXPECT_NEAR(player->transform().position().x, 10, 0.05);
  EXPECT_NEAR(player->transform().position().y, y, 0.1) << "_StaticY keeps the height";
  // By now the player is at x = 10. Had this call recorded a new starting point, the return would
  // end there, so the later check against kInZone.x also proves that the first origin was kept.
  tp->Action();  // ignored while active
  e.w.Seconds(0.5f);
  EXPECT_TRUE(e.active("/Ev")) << "the event waits for the return";
  e.w.Seconds(1.0f);
  EXPECT_NEAR(player->transform().position().x, kInZone.x, 0.05);
  EXPECT_FALSE(tp->Active_);
  // The return clears Active_, and the event is given one more frame to notice that and switch
  // itself off.
  e.w.Frames(1);
  EXPECT_FALSE(e.active("/Ev"));
}

TEST(MoveTo, SlidesToTheTargetAndBackStoppingJustShort) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {R"({"name": "Slider", "position": [1, 0, 0], "components": [
      {"type": "MoveTo", "_TargetPosition": [1, 0, 2], "time": 1}]})"}));
  auto* m = e.w.Get<MoveTo>("/Slider");
  EXPECT_EQ(m->OriginalPosition_, Vec3(1, 0, 0));
  m->MoveToTargetPosition();
  e.w.Seconds(0.5f);
  // One frame covers 2/50 = 0.04 units, so the tolerance of 0.05 allows for being a single frame
  // early or late.
  EXPECT_NEAR(e.w.Find("/Slider")->transform().localPosition().z, 1.0f, 0.05f);
  e.w.Seconds(1.0f);
  EXPECT_NEAR(e.w.Find("/Slider")->transform().localPosition().z, 2.0f * 49 / 50, 1e-3);
  m->MoveToOriginalPosition();
  e.w.Seconds(1.5f);
  // The way back starts from where the slider really stopped, 1.96, and not from the target. Its
  // last step leaves 1/50 of that: 1.96/50 = 0.0392.
  EXPECT_NEAR(e.w.Find("/Slider")->transform().localPosition().z, 2.0f * 49 / 50 / 50, 1e-3);
  m->SetPosition(Vec3(5, 5, 5));
  EXPECT_EQ(e.w.Find("/Slider")->transform().localPosition(), Vec3(5, 5, 5));
}

TEST(Moving, PlaysThePushSoundThroughItsRole) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {R"({"name": "Crate", "components": [
      {"type": "Moving", "_SFX1": "preset:drawer", "_Volume": 0.5}]})"}));
  PushSoundRole* role = RoleOn<PushSoundRole>(e.w.Find("/Crate"));
  ASSERT_NE(role, nullptr);
  // The crate's JSON lists no AudioSource and no frame runs after this call, so the source must
  // exist and be playing as soon as MakeSound() returns.
  role->MakeSound();
  AudioSource* src = e.w.Get<AudioSource>("/Crate");
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->volume, 0.5f);
}

// A gun and an ammunition box for the refill rules.
class TestGun : public Behaviour, public GunRole {
  HUSH_COMPONENT(TestGun, Behaviour)
 public:
  static void Reflect(TypeBuilder<TestGun>& t) { t.Field("ammo", &TestGun::ammo).Plays<GunRole>(); }
  int ammo = 0;
  int GetAmmo() const override { return ammo; }
  bool IsActive() const override { return true; }
  bool FireAt(GameObject*) override { return false; }
};
class TestAmmoBox : public Behaviour, public AmmoBoxRole {
  HUSH_COMPONENT(TestAmmoBox, Behaviour)
 public:
  static void Reflect(TypeBuilder<TestAmmoBox>& t) { t.Plays<AmmoBoxRole>(); }
  // -1 is never a valid offer, so a box that was not given an amount stands out.
  int amount = -1;
  void SetAmmunitionAmount(int a) override { amount = a; }
};

// The target is 16 cartridges and the offer is 16 minus what the gun holds: 10 gives 6, 0 gives
// 16. At 16 or more no box appears, and the -1 in those rows is never compared. The textures are
// pinned at offers of 8 (small), 9 and 12 (middle) and 15 (large).
TEST(EventSpawnAmmo, TopsThePlayerUpToTheTarget) {
  struct Row {
    int inGun;
    bool shown;
    int offered;
    const char* texture;
  } rows[] = {{16, false, -1, ""},    {20, false, -1, ""},    {10, true, 6, "small"},
              {8, true, 8, "small"},  {7, true, 9, "middle"}, {4, true, 12, "middle"},
              {1, true, 15, "large"}, {0, true, 16, "large"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.inGun << " in the gun");
    EventsWorld e;
    // Both types must be registered before Load, because the scene text names TestAmmoBox and can
    // only create types that are known.
    e.w->types().Register<TestGun>();
    e.w->types().Register<TestAmmoBox>();
    ASSERT_TRUE(e.Load(1, {R"({"name": "AmmoBox", "components": [{"type": "TestAmmoBox"}],
        "children": [{"name": "Mesh", "components": [{"type": "MeshRenderer", "mesh": "cube"}]},
                     {"name": "Label", "components": [{"type": "Text"}]}]})",
                           R"({"name": "Spawner", "components": [{"type": "Event_SpawnAmmo",
        "_TargetAmmoBox": {"ref": "/AmmoBox"}, "_TexAmmoBox1": "small", "_TexAmmoBox2": "middle",
        "_TexAmmoBox3": "large"}]})"}));
    GameObject* player = e.w.Find("/Player");
    // The gun joins the player after the scene has loaded, so the spawner has to look for it when
    // Action() runs; a search made at creation would find none.
    e.w->CreateObject("Gun", player)->AddComponent<TestGun>()->ammo = r.inGun;
    e.w.Get<Event_SpawnAmmo>("/Spawner")->Action();
    EXPECT_EQ(e.active("/AmmoBox"), r.shown);
    if (!r.shown) continue;
    EXPECT_EQ(e.w.Get<TestAmmoBox>("/AmmoBox")->amount, r.offered);
    EXPECT_EQ(e.w.Get<Text>("/AmmoBox/Label")->text, std::to_string(r.offered));
    EXPECT_EQ(e.w.Get<MeshRenderer>("/AmmoBox/Mesh")->material.texture, r.texture);
  }
}

TEST(EventSpawnAmmo, WithoutABoxItSaysSoAndSwitchesOff) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {R"({"name": "Spawner", "components": [{"type": "Event_SpawnAmmo"}]})"}));
  // Nothing calls Action() here: the missing target is noticed while the scene loads and starts.
  EXPECT_TRUE(e.log.Contains("AmmoBox target missing!"));
  EXPECT_FALSE(e.active("/Spawner"));
}

}  // namespace
}  // namespace hush::test
