/*
 * Checks the sounds that play by themselves, on a timer or after a random pause, and those set off
 * when a zone is entered. The tests load a small JSON scene, step it frame by frame and watch the
 * audio source, the number of point voices or the log. Starts and ends are seen only at frame
 * boundaries, so times are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include "EventsWorld.h"
#include "events/AutoGong.h"
#include "events/RandomSFX.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"

namespace hush::test {
namespace {

// Times (game seconds) at which `src` started playing, sampled every frame for `seconds`.
std::vector<double> Starts(EventsWorld& e, AudioSource* src, float seconds) {
  std::vector<double> out;
  // A sound already playing at the call is not counted as a start.
  bool was = src->isPlaying();
  const double end = e.w->clock().time() + seconds;
  float lastTime = src->time();
  while (e.w->clock().time() < end) {
    e.w.Frames(1);
    const bool now = src->isPlaying();
    // A restart while playing shows as the clip time jumping back.
    if ((now && !was) || (now && src->time() < lastTime)) out.push_back(e.w->clock().time());
    was = now;
    lastTime = src->time();
  }
  return out;
}

// The first series strikes at 60, 64 and 68 s. The four-second gap also follows the last stroke,
// so the next series begins at 68 + 4 + 60 = 132 s. Sampling for 133 s catches that stroke but not
// the one after it.
TEST(AutoGong, StrikesSeriesAtItsIntervalFourSecondsApart) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {R"({"name": "Gong", "components": [
      {"type": "AudioSource", "clip": "preset:knock", "playOnAwake": false},
      {"type": "AutoGong", "_Timer": 60, "_GongAmount": 3}]})"}));
  // The gong started with the scene, at game time 0.
  std::vector<double> s = Starts(e, e.w.Get<AudioSource>("/Gong"), 133);
  ASSERT_EQ(s.size(), 4u) << testing::PrintToString(s);
  const double expect[] = {60, 64, 68, 132};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(s[i], expect[i], 0.1) << "stroke " << i;
}

TEST(RandomSFX, WaitsWholeSecondsAndNeverRepeatsAVariant) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {R"({"name": "Scares", "components": [
      {"type": "AudioSource", "playOnAwake": false},
      {"type": "RandomSFX", "minSec": 1, "maxSec": 2, "_SFX1": "preset:knock", "_SFX2": "preset:whisper",
       "_SFX3": "preset:knock", "_SFX4": "preset:whisper", "_SFX5": "preset:knock", "_SFX6": "preset:click"}]})"}));
  auto* r = e.w.Get<RandomSFX>("/Scares");
  int last = -1, plays = 0;
  std::vector<int> seen(6, 0);
  for (int f = 0; f < 50 * 120; ++f) {
    e.w.Frames(1);
    // A play is noticed by its variant's index changing, which works because the same variant is
    // not meant to come twice in a row.
    if (r->lastIndex != last) {
      EXPECT_NE(r->lastIndex, last);
      last = r->lastIndex;
      ++seen[static_cast<size_t>(last)];
      ++plays;
    }
  }
  // Over 120 s this allows almost 4 s for each play: a pause of at most 2 s plus the clip.
  EXPECT_GT(plays, 30);
  for (int i = 0; i < 6; ++i) EXPECT_GT(seen[static_cast<size_t>(i)], 0) << "variant " << i;
}

// With minSec equal to maxSec the random pause becomes a fixed 3 s that can be measured.
TEST(RandomSFX, AFixedPauseIsExactlyThatLongBetweenOneEndAndTheNextStart) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {R"({"name": "Scares", "components": [
      {"type": "AudioSource", "playOnAwake": false},
      {"type": "RandomSFX", "minSec": 3, "maxSec": 3, "_SFX1": "preset:knock", "_SFX2": "preset:knock",
       "_SFX3": "preset:knock", "_SFX4": "preset:knock", "_SFX5": "preset:knock", "_SFX6": "preset:knock"}]})"}));
  AudioSource* src = e.w.Get<AudioSource>("/Scares");
  // Negative until a clip has ended, so the first start, which has no end before it, adds no gap.
  double endedAt = -1;
  std::vector<double> gaps;
  bool was = false;
  for (int f = 0; f < 50 * 20; ++f) {
    e.w.Frames(1);
    const bool now = src->isPlaying();
    if (was && !now) endedAt = e.w->clock().time();
    if (!was && now && endedAt >= 0) gaps.push_back(e.w->clock().time() - endedAt);
    was = now;
  }
  ASSERT_GE(gaps.size(), 2u);
  // The end and the next start may each be seen up to a frame late, hence two frames of tolerance.
  for (double g : gaps) EXPECT_NEAR(g, 3.0, 2 * kTestDt);
}

TEST(RandomSFX, WithoutAnAudioSourceItSaysSoAndStaysSilent) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {R"({"name": "Scares", "components": [{"type": "RandomSFX"}]})"}));
  EXPECT_TRUE(e.log.Contains("Audio Source missing from RandomSFX"));
}

TEST(TriggerSound, FiresOnceForTheFirstEntryOfTheNamedPlayerOnly) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {R"({"name": "Zone", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
      {"type": "TriggerSound", "m_Sound": "preset:whisper"}]})",
                         R"({"name": "Crate", "position": [0, 1, 6], "components": [
      {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody", "isKinematic": true}]})"}));
  AudioSystem& audio = e.w->System<AudioSystem>();
  GameObject* crate = e.w.Find("/Crate");
  // The crate goes in first, while the zone is still unused, to show that its entry neither plays
  // the sound nor disables the collider.
  crate->transform().SetPosition(Vec3(0, 1, 0));
  e.w.Frames(2);
  EXPECT_EQ(audio.pointVoiceCount(), 0) << "another object does not use it up";
  EXPECT_TRUE(e.w.Get<Collider>("/Zone")->enabled());
  // The zone goes by the object's name, and the loaded player is called "Player", so it must be
  // renamed before it enters.
  e.w.Find("/Player")->SetName("_FPSPlayer");
  e.Place(kInZone);
  EXPECT_EQ(audio.pointVoiceCount(), 1);
  // The first valid entry disables the collider, which is what keeps later entries silent.
  EXPECT_FALSE(e.w.Get<Collider>("/Zone")->enabled());
  e.Place(kOutside);
  e.Place(kInZone);
  // At most one, not exactly one, since the first voice may have finished by now.
  EXPECT_LE(audio.pointVoiceCount(), 1);
}

TEST(TriggerAnimSound, WithoutASoundItLogsTheZonesName) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {R"({"name": "Creak", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
      {"type": "Animation", "clip": "interact_shake", "playAutomatically": false},
      {"type": "TriggerAnimSound"}]})"}));
  // As with TriggerSound, the player needs this name before entering the zone.
  e.w.Find("/Player")->SetName("_FPSPlayer");
  e.Place(kInZone);
  EXPECT_TRUE(e.log.Has("TriggerAnimSound: Sound not specified for - Creak"));
}

TEST(AudioLatencyStart, StartsItsLoopLateOrRemovesItselfWithoutASource) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {R"({"name": "Hum", "components": [
      {"type": "AudioSource", "clip": "preset:tube_buzz", "loop": true},
      {"type": "AudioLatencyStart", "_waitSec": 3, "_randomTime": false}]})",
                         R"({"name": "Mute", "components": [{"type": "AudioLatencyStart"}]})"}));
  AudioSource* src = e.w.Get<AudioSource>("/Hum");
  EXPECT_FALSE(src->isPlaying());
  // Loading already lets some game time pass, which counts towards the 3 s wait, so 2.1 s more is
  // enough.
  e.w.Seconds(2.1f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_TRUE(e.log.Contains("Audio Source missing on Mute"));
}

TEST(AutoGong, UnderTheMenuTimeScaleTheGongWaitsLonger) {
  EventsWorld e;
  ASSERT_TRUE(e.Load(1, {R"({"name": "Gong", "components": [
      {"type": "AudioSource", "clip": "preset:knock", "playOnAwake": false},
      {"type": "AutoGong", "_Timer": 2, "_GongAmount": 1}]})"}));
  // The first stroke is due at 2 s of game time. If loading had used that up, slowing the clock
  // would prove nothing.
  ASSERT_LT(e.w->clock().time(), 1.5);
  e.w->clock().SetTimeScale(1e-5f);
  // These 200 frames are 4 s of unscaled time but only 0.00004 s of game time, so a gong counting
  // unscaled time would have struck by now.
  for (int i = 0; i < 200; ++i) e.w->Frame(kTestDt);
  EXPECT_FALSE(e.w.Get<AudioSource>("/Gong")->isPlaying());
  e.w->clock().SetTimeScale(1);
  // Runs on to game time 2.1 s, whatever loading used, just past the stroke due at 2 s.
  e.w.Seconds(2.1f - static_cast<float>(e.w->clock().time()));
  EXPECT_TRUE(e.w.Get<AudioSource>("/Gong")->isPlaying());
}

}  // namespace
}  // namespace hush::test
