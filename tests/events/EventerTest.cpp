/*
 * Loads small JSON levels, moves the player or turns a free camera, and then reads the event's
 * flags, the stage and the log. A zone and a look target each set their own flag on an Eventer,
 * and a flag turning true is what makes it weigh its conditions: every trigger it has must hold
 * and the stage must match. Firing may move the stage on, then runs callbacks and actions, and the
 * object switches off once its sound is over. The world helper steps frames inside Place and Look,
 * so a check can follow directly; Load must come first, as it also waits until the player's body
 * senses zones.
 */
#include "events/Eventer.h"

#include <gtest/gtest.h>

#include "EventsWorld.h"
#include "events/CamRaycastEvent.h"
#include "events/EventAction.h"
#include "events/EventerCollision.h"
#include "events/EventerRaycast.h"
#include "platform/audio/AudioSource.h"

namespace hush::test {
namespace {

// An event at the origin bound to `stage`: a zone, a look target, or both.
std::string Event(const std::string& name, int stage, bool zone, bool look, bool next = false,
                  const std::string& extra = "") {
  // The zone goes on the event's own object, while the look target is a child 30 units away, so
  // standing in the zone and looking at the target can be switched independently of each other.
  std::string comps = R"({"type": "Eventer", "atStage": )" + std::to_string(stage) +
                      R"(, "goToNextStage": )" + (next ? "true" : "false") + "}";
  if (zone) comps += ", " + ZoneComponents();
  // Pasted as it is behind the component list, so the caller's text has to begin with its own
  // comma.
  comps += extra;
  return R"({"name": ")" + name + R"(", "components": [)" + comps + R"(], "children": [)" +
         (look ? LookChild() : "") + "]}";
}

// Each row plays its steps in order in a new world. Where both triggers exist, both flags have to
// be true at the same moment: "in, out, look" fails because leaving cleared the zone flag, and one
// more "in" while still looking makes it fire.
TEST(Eventer, EachTriggerKindAloneAndBothTogetherInEitherOrder) {
  struct Case {
    const char* what;
    bool zone, look;
    std::vector<const char*> steps;  // "in", "out", "look", "away"
    bool fires;
    // The two rows that set 2 or 3 show that the stage has to match exactly; having passed the
    // event's stage is not enough.
    int stage = 1;  // the manager's; the event is bound to stage 1
  } cases[] = {
      {"zone only", true, false, {"in"}, true},
      {"look only", false, true, {"look"}, true},
      {"zone then look", true, true, {"in", "look"}, true},
      {"look then zone", true, true, {"look", "in"}, true},
      {"look alone with a zone", true, true, {"look"}, false},
      {"zone alone with a look", true, true, {"in"}, false},
      {"left the zone before looking", true, true, {"in", "out", "look"}, false},
      {"looked away before entering", true, true, {"look", "away", "in"}, false},
      {"back in after leaving, still looking", true, true, {"in", "out", "look", "in"}, true},
      {"zone at a stage above the event's", true, false, {"in"}, false, 2},
      {"look at a stage above the event's", false, true, {"look"}, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventsWorld e;
    ASSERT_TRUE(e.Load(c.stage, {Event("Ev", 1, c.zone, c.look)}));
    bool firedEarly = false;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const std::string s = c.steps[i];
      if (s == "in") e.Place(kInZone);
      if (s == "out") e.Place(kOutside);
      if (s == "look") e.Look(true);
      if (s == "away") e.Look(false);
      // The last step is left out because it is the one allowed to fire. For "in, look" this
      // samples after "in" alone, and for a one-step row it never runs.
      if (i + 1 < c.steps.size()) firedEarly |= e.event("/Ev")->activated;
    }
    EXPECT_FALSE(firedEarly) << "fired before every condition held";
    EXPECT_EQ(e.event("/Ev")->activated, c.fires);
    EXPECT_EQ(e.log.Count("Event called Ev Activated"), c.fires ? 1 : 0);
    EXPECT_EQ(e.active("/Ev"), !c.fires) << "a fired event without sound switches off at once";
    EXPECT_EQ(e.stage(), c.stage);
  }
}

// A wrong stage refuses the event but leaves the zone flag set. Reaching stage 2 while standing
// inside changes no flag, so nothing is evaluated; the player has to step out and back in to turn
// the flag from false to true.
TEST(Eventer, WrongStageWaitsArmedAndFiresOnALaterTryAtTheRightStage) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {Event("Ev", 2, true, false)}));
  e.Place(kInZone);
  EXPECT_FALSE(e.event("/Ev")->activated);
  EXPECT_TRUE(e.event("/Ev")->Collision_);
  e.w.Get<Management>("/Management")->GoToStage(2);
  // Gives the event a whole frame in which it could fire by polling, so the check below means
  // something.
  e.w.Frames(1);
  EXPECT_FALSE(e.event("/Ev")->activated)
      << "conditions are evaluated only when a trigger turns true";
  e.Place(kOutside);
  e.Place(kInZone);
  EXPECT_TRUE(e.log.Has("Event called Ev Activated"));
  EXPECT_FALSE(e.active("/Ev"));
}

TEST(Eventer, GoToNextStageMovesTheStageBeforeTheCallbacksAndActionsRun) {
  // The first event's callback asks a trigger-less event bound to stage 2 to fire: it can only
  // do so if the stage already moved on.
  EventsWorld e;
  // Ev moves the stage from 1 to 2 and only then calls Second, which is bound to 2. With the order
  // reversed, Second would still see stage 1 and refuse.
  ASSERT_TRUE(
      e.Load(1, {Event("Ev", 1, true, false, true),
                 R"({"name": "Second", "components": [{"type": "Eventer", "atStage": 2}]})"}));
  // Bind the callback by hand (the first Eventer on Ev is the one with the zone).
  Binding b;
  // A binding needs the target object, the component type and the method looked up on that type.
  // The lookup gives null for an unknown name, hence the assert before it is added.
  b.target = e.w.Find("/Second");
  b.type = &TypeOf<Eventer>();
  b.method = b.type->FindMethod("Action");
  ASSERT_NE(b.method, nullptr);
  e.event("/Ev")->Action_.Add(b);
  e.Place(kInZone);
  EXPECT_TRUE(e.log.Has("Go To Stage 2"));
  EXPECT_EQ(e.stage(), 2);
  EXPECT_TRUE(e.log.Has("Event called Second Activated"));
  EXPECT_EQ(e.log.Count("Event called Ev Activated"), 1);
}

// The event also asks for the next stage, yet the manager stays at 3: an event bound to stage 0
// ignores that request.
TEST(Eventer, AtStageZeroFiresAtAnyStageAndNeverMovesIt) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(3, {Event("Ev", 0, true, false, true)}));
  e.Place(kInZone);
  EXPECT_TRUE(e.event("/Ev")->activated);
  EXPECT_EQ(e.stage(), 3);
}

TEST(Eventer, SwitchesOffOnceItsSoundHasEndedAndNotBefore) {
  EventsWorld e;
  // Only Event_Audio is listed in the scene, with no AudioSource, so the source found below must
  // have been added by it.
  ASSERT_TRUE(e.Load(1, {Event("Ev", 1, true, false, false,
                               R"(, {"type": "Event_Audio", "_AudioClip": "preset:knock"})")}));
  AudioSource* src = e.w.Get<AudioSource>("/Ev");
  ASSERT_NE(src, nullptr) << "Event_Audio brings a source";
  e.Place(kInZone);
  ASSERT_TRUE(e.event("/Ev")->activated);
  ASSERT_TRUE(src->isPlaying());
  int frames = 0;
  // The frame cap keeps a sound that never ends from hanging the run.
  while (src->isPlaying() && frames < 1000) {
    EXPECT_TRUE(e.active("/Ev")) << "switched off while its sound plays";
    e.w.Frames(1);
    ++frames;
  }
  // Guards against an empty pass: if the sound had stopped at once, the loop would hardly have
  // checked that the event stays on.
  EXPECT_GT(frames, 2);
  // The event notices the end of its sound on a later update, so it gets one more frame before it
  // must be off.
  e.w.Frames(1);
  EXPECT_FALSE(e.active("/Ev"));
}

// The sound matters here. A silent event switches off as it fires, so walking back in would meet
// no zone at all; this one is still on and has to refuse by itself.
TEST(Eventer, AFiredEventIgnoresReentry) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {Event("Ev", 1, true, false, false,
                               R"(, {"type": "Event_Audio", "_AudioClip": "preset:gong"})")}));
  e.Place(kInZone);
  e.Place(kOutside);
  e.Place(kInZone);
  EXPECT_EQ(e.log.Count("Event called Ev Activated"), 1);
}

TEST(Eventer, TwoZonesShareOneFlagAndLeavingEitherClearsIt) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {R"({"name": "Ev", "components": [{"type": "Eventer", "atStage": 1}],
      "children": [{"name": "ZoneA", "components": [)" +
                         ZoneComponents() + R"(]},
                   {"name": "ZoneB", "position": [1.5, 0, 0], "components": [)" +
                         ZoneComponents() + R"(]},)" + LookChild() + "]}"}));
  e.Place(Vec3(0.8f, 1, 0));  // inside both
  EXPECT_TRUE(e.event("/Ev")->Collision_);
  e.Place(Vec3(2.2f, 1, 0));  // left A, still inside B
  EXPECT_FALSE(e.event("/Ev")->Collision_);
  e.Look(true);
  EXPECT_FALSE(e.event("/Ev")->activated);
}

TEST(Eventer, AZoneSwitchedOffWithThePlayerInsideLetsGoAndSensesAfreshWhenBackOn) {
  // Both ways of leaving: placed out while the zone is off, or still standing inside when it
  // comes back on; the event is bound to a later stage so the zone alone never fires it.
  for (bool leaveWhileOff : {true, false}) {
    SCOPED_TRACE(leaveWhileOff ? "placed out while off" : "inside when back on");
    EventsWorld e;
    ASSERT_TRUE(e.Load(1, {R"({"name": "Ev", "components": [{"type": "Eventer", "atStage": 2}],
        "children": [{"name": "Zone", "components": [)" +
                           ZoneComponents() + "]}]}"}));
    auto* zone = e.w.Get<EventerCollision>("/Ev/Zone");
    e.Place(kInZone);
    ASSERT_TRUE(zone->Activated_);
    // Switching the object off sends no ordinary exit through the player's movement, so the zone
    // itself has to drop its flag and the one on the parent event.
    e.w.Find("/Ev/Zone")->SetActive(false);
    e.w.Frames(2);
    EXPECT_FALSE(zone->Activated_) << "a zone that senses nothing holds no one";
    EXPECT_FALSE(e.event("/Ev")->Collision_);
    if (leaveWhileOff) e.Place(kOutside);
    e.w.Find("/Ev/Zone")->SetActive(true);
    e.w.Frames(2);
    // When the zone comes back on it has to go by where the player stands now: still inside sets
    // both flags again, placed out leaves them false.
    EXPECT_EQ(zone->Activated_, !leaveWhileOff);
    EXPECT_EQ(e.event("/Ev")->Collision_, !leaveWhileOff);
    e.Place(kOutside);
    e.Place(kInZone);
    EXPECT_TRUE(zone->Activated_) << "walking in again is seen";
    EXPECT_TRUE(e.event("/Ev")->Collision_);
    e.Place(kOutside);
    EXPECT_FALSE(zone->Activated_);
    EXPECT_FALSE(e.event("/Ev")->Collision_);
  }
}

// The eye stands at (-6, 1.7, 30). Ev2's target is 6 units ahead along +z and Ev's is 6 units away
// along +x, so a quarter turn swaps one target for the other with no frame of empty view in
// between.
TEST(CamRaycastEvent, TurningStraightToAnotherTargetActivatesNothingUntilTheViewLeaves) {
  EventsWorld e;
  // A second target in the +z view of the eye, and a plain "EventRaycast" object further on.
  ASSERT_TRUE(e.Load(0, {Event("Ev", 0, false, true),
                         R"({"name": "Ev2", "components": [{"type": "Eventer"},
                             {"type": "AudioSource", "clip": "preset:ambience", "loop": true}], "children": [
                             {"name": "Look", "tag": "EventRaycast", "position": [-6, 1.7, 36],
                              "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                                             {"type": "EventerRaycast"}]}]})"}));
  // Ev2's looping sound keeps it switched on after it fires. Otherwise its target would vanish
  // with it and the view would count as having left, which would spoil the next step.
  e.w.Frames(1);
  EXPECT_TRUE(e.event("/Ev2")->activated) << "the eye starts on Ev2's target";
  e.Look(true);  // straight to Ev's target
  EXPECT_FALSE(e.event("/Ev")->activated);
  // Facing -z for one frame gives the ray a miss, and after that the next target counts as newly
  // looked at.
  e.w.Find("/Eye")->transform().SetEulerAngles(Vec3(0, 180, 0));  // nothing there
  e.w.Frames(1);
  e.Look(true);
  EXPECT_TRUE(e.event("/Ev")->activated);
}

// Three authoring mistakes at once: an event with no trigger, a zone with no event, and an action
// with no object. Each has to give one warning, even after two more frames, and must not stop the
// others from working.
TEST(Eventer, BadSceneDataWarnsOnceAndPlayGoesOn) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {R"({"name": "Lonely", "components": [{"type": "Eventer"}]})",
                         R"({"name": "Orphan", "components": [)" + ZoneComponents() + "]}",
                         R"({"name": "NoTarget", "components": [{"type": "Event_Object"}]})"}));
  e.w.Frames(2);
  // Counts log lines containing the text, so a line adds at most one and the rest of its wording
  // doesn't matter.
  auto count = [&](const char* part) {
    int n = 0;
    for (const LogLine& l : e.log.lines()) n += l.text.find(part) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count("Eventer on /Lonely has no EventerCollision"), 1);
  EXPECT_EQ(count("EventerCollision on /Orphan has no Eventer"), 1);
  EXPECT_FALSE(e.active("/Orphan"));
  EXPECT_EQ(count("Event_Object on /NoTarget: _Object is not set"), 1);
  e.w.Get<EventAction>("/NoTarget")->Action();  // does nothing
  e.event("/Lonely")->Action();                 // a callback may still fire it
  EXPECT_TRUE(e.log.Has("Event called Lonely Activated"));
}

TEST(Eventer, WithoutAManagerTheEventIsRemoved) {
  // A bare GameWorld is used because EventsWorld adds the manager to every level it loads.
  GameWorld w;
  LogCapture log;
  ASSERT_TRUE(
      w.Load(SceneJson("Level_2", {R"({"name": "Ev", "components": [{"type": "Eventer"}]})"})));
  w.Frames(1);
  EXPECT_TRUE(log.Contains("Component Missing!"));
  // The whole object is gone from the scene, not merely switched off.
  EXPECT_EQ(w.Find("/Ev"), nullptr);
}

// The wait for the sound runs on game time. A version counting real time would switch the event
// off during the 500 frames, while its sound is still unfinished.
TEST(Eventer, UnderTheMenuTimeScaleTheSwitchOffWaitsAndThenCompletes) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {Event("Ev", 1, true, false, false,
                               R"(, {"type": "Event_Audio", "_AudioClip": "preset:knock"})")}));
  // Physics steps wait for scaled time too, so the zone is entered before the menu opens.
  e.Place(kInZone);
  ASSERT_TRUE(e.event("/Ev")->activated);
  // Tiny rather than zero, so game time still creeps forward while the menu is open.
  e.w->clock().SetTimeScale(1e-5f);
  AudioSource* src = e.w.Get<AudioSource>("/Ev");
  for (int i = 0; i < 500; ++i) e.w->Frame(kTestDt);  // 10 s of real time, 1e-4 s of game time
  EXPECT_TRUE(e.active("/Ev"));
  ASSERT_TRUE(src->isPlaying());
  e.w->clock().SetTimeScale(1);
  e.w.Seconds(5);
  EXPECT_FALSE(e.active("/Ev"));
}

}  // namespace
}  // namespace hush::test
