// Audio sources on the game clock: when clips end (length / pitch in scaled time), pausing,
// overlapping one-shots, play on awake, and the same playback state with a device, without
// one and when none can be opened.

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestWorld.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {
namespace {

// OpenAL Soft reads its driver list once, at the first call; tests must never reach a real
// sound card.
const bool kNullDriver = (setenv("ALSOFT_DRIVERS", "null", 0), true);

// A clip of exactly `seconds` (1 kHz, so lengths are exact).
ClipRef Tone(float seconds, const char* name = "tone") {
  // The length becomes a sample count at 1000 mono samples a second, so 0.3 s gives 300 samples,
  // all 0.25. The cast drops any fraction of a sample.
  return std::make_shared<AudioClip>(
      name, 1000, 1, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.25f));
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own world,
// clock and audio system and cannot hear leftovers from another.
class AudioWorld : public ::testing::Test {
 protected:
  // The world member is already built when this body runs. The audio types have to be registered
  // before a test adds an AudioSource or loads a scene that names one.
  AudioWorld() { RegisterAudioTypes(world->types()); }

  // Play on awake is switched off before the clip is set, so the source stays quiet until the test
  // itself calls Play() or PlayOneShot(). The clip may be null.
  AudioSource& MakeSource(const char* name = "Speaker", ClipRef clip = nullptr) {
    GameObject* o = world->CreateObject(name);
    auto* s = o->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    return *s;
  }
  double Now() { return world->clock().time(); }
  // Game seconds from now until the source stops playing (frames of kTestDt).
  double PlayedFor(const AudioSource& s, int maxFrames = 2000) {
    // The clock gives game time, so the result is already scaled by the time scale and can be
    // compared with length / pitch directly.
    const double start = Now();
    // isPlaying is checked before each frame, so a source that is already stopped gives 0. Only
    // whole frames run, so the result can overshoot the true end by up to one frame. The frame cap
    // keeps a source that never ends from hanging the test.
    for (int i = 0; i < maxFrames && s.isPlaying(); ++i) world.Frames(1);
    return Now() - start;
  }

  test::TestWorld world;
};

TEST_F(AudioWorld, ClipEndsAfterLengthOverPitchInScaledTime) {
  struct Case {
    float length, pitch, timeScale;
  } cases[] = {
      {1.0f, 1.0f, 1.0f}, {1.0f, 2.0f, 1.0f},  {0.5f, 0.5f, 1.0f},
      {0.8f, 1.0f, 0.5f}, {0.6f, 3.0f, 0.25f},
  };
  // Worked through for the last case: 0.6 s at pitch 3 lasts 0.2 s of game time, and each frame
  // moves the clock by only a quarter of kTestDt. The third case goes the other way, as 0.5 s at
  // pitch 0.5 lasts 1 s.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "length " << c.length << " pitch " << c.pitch << " scale " << c.timeScale);
    // The time scale stays on the clock from one case to the next, so each case sets its own
    // before it plays.
    world->clock().SetTimeScale(c.timeScale);
    AudioSource& s = MakeSource("S", Tone(c.length));
    s.pitch = c.pitch;
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    const double expected = c.length / c.pitch;
    // The allowed overshoot is one frame in game time, so it has to shrink with the time scale
    // just as the clock's steps do.
    const double frame = test::kTestDt * c.timeScale;
    const double played = PlayedFor(s);
    // The 1e-4 on both bounds takes up rounding from adding many small frame times. The lower
    // bound catches a clip cut short, the upper one a clip that runs a frame too long.
    EXPECT_GE(played, expected - 1e-4);
    EXPECT_LT(played, expected + frame + 1e-4) << "ends in the first frame past length / pitch";
    // A clip that ran out reports position 0, not its length.
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
  }
}

TEST_F(AudioWorld, LoopingPlaysOnAndStopEndsEverything) {
  AudioSource& s = MakeSource("S", Tone(0.5f));
  s.loop = true;
  s.Play();
  s.PlayOneShot(Tone(0.2f));
  // 1.27 s is two full rounds of the 0.5 s clip plus 0.27 s, which is the position expected below.
  // The 0.2 s one-shot is long over and does not loop with its source.
  world.Seconds(1.27f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.27f, 0.021f) << "the clip position wraps";
  EXPECT_EQ(s.oneShotCount(), 0);
  // A one-shot far longer than the rest of the test makes sure that Stop() is what ends it, not
  // its own length.
  s.PlayOneShot(Tone(2.0f));
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.oneShotCount(), 0);
}

TEST_F(AudioWorld, PauseHoldsThePositionAndDelaysTheEnd) {
  AudioSource& s = MakeSource("S", Tone(1.0f));
  s.Play();
  world.Seconds(0.4f);
  s.Pause();
  // The position is read after Pause() and serves twice: it must not move during the two seconds
  // that follow, and it tells how much of the clip is left to play.
  const float held = s.time();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  world.Seconds(2.0f);
  EXPECT_FLOAT_EQ(s.time(), held);
  // PlayedFor stops as soon as isPlaying is false, and a paused source counts as not playing, so
  // without this call it would measure 0.
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  // Pausing near 0.4 s leaves about 0.6 s of the 1 s clip. Had the two paused seconds counted, the
  // clip would already be over.
  EXPECT_NEAR(PlayedFor(s), 1.0 - held, 0.021);
}

// Events wait for "their sound" by polling isPlaying: a one-shot alone keeps it true until the
// one-shot ends, and a point one-shot (PlayClipAtPoint) belongs to no source.
TEST_F(AudioWorld, AOneShotAloneCountsAsPlayingUntilItEnds) {
  // The source's own 5 s clip is set but never started. It is there so that a wrong end time,
  // taken from this clip, would stand out against the 0.4 s one-shot.
  AudioSource& s = MakeSource("S", Tone(5.0f));
  s.PlayOneShot(Tone(0.4f));
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(PlayedFor(s), 0.4, 0.021) << "ends with the one-shot, not with the source's own clip";
  // This runs after the source has gone quiet, so the new sound could only turn isPlaying true
  // again if it were counted as the source's own.
  world->System<AudioSystem>().PlayClipAtPoint(Tone(1.0f), Vec3(0), 1.0f);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioWorld, OneShotsOverlapEachOtherAndTheClip) {
  AudioSource& s = MakeSource("S", Tone(0.3f));
  s.PlayOneShot(Tone(0.5f), 0.5f);
  s.PlayOneShot(Tone(1.0f));
  s.Play();  // playing the clip leaves the one-shots alone
  EXPECT_EQ(s.oneShotCount(), 2);
  // At 0.6 s the 0.3 s clip and the 0.5 s one-shot are over and only the 1 s one-shot remains,
  // which alone keeps isPlaying true.
  world.Seconds(0.6f);
  EXPECT_EQ(s.oneShotCount(), 1);
  EXPECT_TRUE(s.isPlaying());
  // The total is now 1.02 s, just past the longest sound.
  world.Seconds(0.42f);
  EXPECT_EQ(s.oneShotCount(), 0);
  EXPECT_FALSE(s.isPlaying());

  // The capture starts here so that it covers only the calls with no clip, both as a one-shot and
  // as the source's own clip.
  LogCapture log;
  s.PlayOneShot(nullptr);
  s.clip = nullptr;
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(log.lines().empty()) << "a missing clip is skipped silently";
}

TEST_F(AudioWorld, SwitchedOffSourcesStopAndRefuseToPlay) {
  AudioSource& s = MakeSource("S", Tone(5.0f));
  s.Play();
  // With 5 s of clip left, only the switching off can have ended playback.
  s.gameObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  LogCapture log;
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(log.Contains("switched off"));
  // Changed while the object is off, so the activation on the next line is the first moment at
  // which it can act.
  s.playOnAwake = true;
  s.gameObject().SetActive(true);
  EXPECT_TRUE(s.isPlaying()) << "play on awake starts it whenever it is switched on";
}

// Stops its object's source when created, as the delayed-start ambience component does.
class StopsSourceOnAwake : public Component {
  // In the scene below, the object named Late lists this component before its AudioSource, so
  // Stop() is called ahead of the source's own start on awake. That start must then not happen.
  HUSH_COMPONENT(StopsSourceOnAwake, Component)
 public:
  void Awake() override {
    if (auto* s = GetComponent<AudioSource>()) s->Stop();
  }
};

// Plays its child's source when created, as an enemy starts its idle loop.
class PlaysChildOnAwake : public Component {
  HUSH_COMPONENT(PlaysChildOnAwake, Component)
 public:
  void Awake() override {
    // Neither lookup is checked for null, so the object needs a child called Voice that carries an
    // AudioSource.
    auto* s = gameObject().Find("Voice")->GetComponent<AudioSource>();
    s->Play();
    // The same clip is played a second time as a one-shot, so the test can check that both the
    // clip and the one-shot survive the child's own waking.
    s->PlayOneShot(s->clip);
  }
};

TEST_F(AudioWorld, PlayOnAwakeFromASceneAndAStopBeforeItCancelsIt) {
  // Scene text names components by type, so both helper types must be registered before the load.
  world->types().Register<StopsSourceOnAwake>();
  world->types().Register<PlaysChildOnAwake>();
  ASSERT_TRUE(world.Load(R"({"scene": "S", "objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "preset:music_drone", "loop": true,
                                       "volume": 0.4, "pitch": 1.5, "spatialBlend": 1, "minDistance": 2,
                                       "maxDistance": 30, "mute": true}]},
    {"name": "Late", "components": [{"type": "StopsSourceOnAwake"},
                                      {"type": "AudioSource", "clip": "preset:ambience"}]},
    {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "preset:click", "playOnAwake": false}]},
    {"name": "Enemy", "components": [{"type": "PlaysChildOnAwake"}],
     "children": [{"name": "Voice", "components": [{"type": "AudioSource", "clip": "preset:zombie_idle",
                                                     "playOnAwake": false, "loop": true}]}]},
    {"name": "Off", "active": false, "components": [{"type": "AudioSource", "clip": "preset:gong", "playOnAwake": false}]}
  ]})"));
  // Voice has playOnAwake false, so the parent's call is the only thing that can have started it.
  auto* voice = world.Find("/Enemy/Voice")->GetComponent<AudioSource>();
  EXPECT_TRUE(voice->isPlaying()) << "a Play() from a component woken first is not lost";
  EXPECT_EQ(voice->oneShotCount(), 1);
  auto* off = world.Find("/Off")->GetComponent<AudioSource>();
  {
    LogCapture log;
    off->Play();
    EXPECT_TRUE(log.Contains("switched off"));
  }
  // Off has playOnAwake false as well, so if it played now, it could only be because the refused
  // Play() had been remembered.
  off->gameObject().SetActive(true);
  EXPECT_FALSE(off->isPlaying()) << "a Play() refused while off is not kept for later";
  auto* music = world.Find("/Music")->GetComponent<AudioSource>();
  ASSERT_TRUE(music->clip);
  EXPECT_EQ(music->clip->source(), "preset:music_drone");
  EXPECT_FLOAT_EQ(music->volume, 0.4f);
  EXPECT_FLOAT_EQ(music->pitch, 1.5f);
  EXPECT_FLOAT_EQ(music->minDistance, 2.0f);
  EXPECT_FLOAT_EQ(music->maxDistance, 30.0f);
  EXPECT_TRUE(music->mute);
  EXPECT_TRUE(music->isPlaying()) << "muted sources still play";
  EXPECT_FALSE(world.Find("/Late")->GetComponent<AudioSource>()->isPlaying());
  EXPECT_FALSE(world.Find("/Quiet")->GetComponent<AudioSource>()->isPlaying());
  // Nine seconds at pitch 1.5 run through 13.5 s of clip, more than the ten seconds the preset
  // tests allow a preset to last, so only looping can keep Music playing.
  world.Seconds(9.0f);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioWorld, SceneValuesThatAreNotClipsAreRefusedOrWarned) {
  {
    LogCapture log;
    // A sound file that is not there does not fail the load: the scene comes up, the clip is null
    // and one warning gives the full path.
    ASSERT_TRUE(world.Load(R"({"scene": "S", "objects": [
      {"name": "A", "components": [{"type": "AudioSource", "clip": "sounds/none_such.wav"}]}]})"));
    EXPECT_FALSE(world.Find("/A")->GetComponent<AudioSource>()->clip);
    EXPECT_EQ(log.Count("Audio: sound file \"" + world->config().contentDir +
                        "/sounds/none_such.wav\" not found; the clip stays empty"),
              1);
  }
  struct Case {
    const char* component;
    const char* says;
  } cases[] = {
      {R"({"type": "AudioSource", "clip": 3})", "expected a sound clip"},
      {R"({"type": "AudioSource", "isPlaying": true})", "isPlaying is run-time state"},
  };
  // In contrast to a missing file, a value of the wrong kind or a field that only exists at run
  // time fails the whole load, with the reason in the error.
  for (const Case& c : cases) {
    const std::string scene =
        std::string(R"({"scene": "Bad", "objects": [{"name": "A", "components": [)") + c.component +
        "]}]}";
    const LoadResult r = world->scenes().LoadSceneText(scene, "bad.json");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
}

TEST_F(AudioWorld, DumpShowsPlaybackState) {
  AudioSource& s = MakeSource("S", world->System<AudioSystem>().LoadClip("preset:heartbeat"));
  s.loop = true;
  s.Play();
  world.Frames(3);
  WriteContext ctx{&world.engine()};
  const FieldInfo* playing = s.type().FindField("isPlaying");
  const FieldInfo* clip = s.type().FindField("clip");
  // Both field pointers are used right after this, so the test has to stop here if either lookup
  // fails.
  ASSERT_TRUE(playing && clip);
  EXPECT_EQ(playing->write(&s, ctx), true);
  // A clip is written as the string it was loaded from, so the dumped value has the same form as
  // the one in a scene file.
  EXPECT_EQ(clip->write(&s, ctx), "preset:heartbeat");
  s.Stop();
  EXPECT_EQ(playing->write(&s, ctx), false);
}

TEST_F(AudioWorld, OneShotsAtPointsEndWithTheirClip) {
  AudioSystem& audio = world->System<AudioSystem>();
  audio.PlayClipAtPoint(Tone(0.5f), Vec3(1, 2, 3), 0.8f);
  audio.PlayClipAtPoint(Tone(0.2f), Vec3(0), 1.0f);
  // A null clip adds no voice, which is why the count below is 2 and not 3.
  audio.PlayClipAtPoint(nullptr, Vec3(0));
  EXPECT_EQ(audio.pointVoiceCount(), 2);
  // After 0.3 s only the 0.5 s voice is left, and after 0.6 s none.
  world.Seconds(0.3f);
  EXPECT_EQ(audio.pointVoiceCount(), 1);
  world.Seconds(0.3f);
  EXPECT_EQ(audio.pointVoiceCount(), 0);
}

TEST_F(AudioWorld, ListenerFollowsTheMainCameraAndVolumeIsClamped) {
  AudioSystem& audio = world->System<AudioSystem>();
  EXPECT_EQ(audio.activeListener(), nullptr);
  auto* first = world->CreateObject("First")->AddComponent<AudioListener>();
  GameObject* cam = world->CreateObject("Camera");
  cam->SetTag("MainCamera");
  auto* main = cam->AddComponent<AudioListener>();
  // The tagged camera's listener wins although the other one was added first. Once the camera is
  // switched off, the remaining active listener takes over.
  EXPECT_EQ(audio.activeListener(), main);
  cam->SetActive(false);
  EXPECT_EQ(audio.activeListener(), first);

  // Each pair is the volume set and the volume read back: values below 0 become 0 and values above
  // 1 become 1.
  const std::pair<float, float> volumes[] = {
      {0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {0.0f, 0.0f}};
  for (auto [set, got] : volumes) {
    audio.SetListenerVolume(set);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), got);
  }
}

// The same script of calls, frame by frame, with and without a device: what `isPlaying` and
// `time` say must not depend on whether anything is heard.
std::vector<std::pair<bool, float>> Script(test::TestWorld& world) {
  GameObject* o = world->CreateObject("S");
  auto* s = o->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->clip = Tone(0.3f);
  // Full spatial blend, together with the move in each frame, makes position matter to a device,
  // so the comparison also covers a source whose sound changes as it travels.
  s->spatialBlend = 1;
  std::vector<std::pair<bool, float>> trace;
  for (int f = 0; f < 80; ++f) {
    // Each action comes before its frame and the trace is taken after it, so an entry shows the
    // state once the world has dealt with the call.
    if (f == 0) s->Play();
    if (f == 5) s->PlayOneShot(Tone(0.5f));
    if (f == 10) s->Pause();
    if (f == 20) s->UnPause();
    if (f == 22) s->pitch = 2;
    // The comma joins both assignments under the one condition, so looping is on before the clip
    // is started again.
    if (f == 40) s->loop = true, s->Play();
    if (f == 60) s->mute = true;
    o->transform().SetPosition(Vec3(static_cast<float>(f) * 0.1f, 0, 0));
    world.Frames(1);
    trace.emplace_back(s->isPlaying(), s->time());
  }
  return trace;
}

TEST(AudioDevice, PlaybackStateIsTheSameWithAndWithoutADevice) {
  test::TestWorld silent;
  RegisterAudioTypes(silent->types());
  EXPECT_FALSE(silent->System<AudioSystem>().hasDevice()) << "headless runs open no device";

  test::TestWorld heard;
  RegisterAudioTypes(heard->types());
  if (!heard->System<AudioSystem>().OpenDevice(nullptr))
    GTEST_SKIP() << "no OpenAL null device here";
  heard->CreateObject("Ears")->AddComponent<AudioListener>();
  // The traces are compared exactly, floats included, so the position must come from the game
  // clock alone and not from what a device reports.
  EXPECT_EQ(Script(silent), Script(heard));
  // Buffers on the device show that the second run really used it. Without this check, two silent
  // runs would also compare equal.
  EXPECT_GT(heard->System<AudioSystem>().device()->bufferCount(), 0u);
}

TEST(AudioDevice, NoDeviceMeansOneWarningAndSilentRunning) {
  test::TestWorld world;
  RegisterAudioTypes(world->types());
  AudioSystem& audio = world->System<AudioSystem>();
  // Capturing starts before the failing open, so the count shows that the failure gives a single
  // line, and that line is a warning.
  LogCapture log;
  EXPECT_FALSE(audio.OpenDevice("hush-no-such-device"));
  EXPECT_FALSE(audio.hasDevice());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_TRUE(log.Contains("running without sound"));

  auto* s = world->CreateObject("S")->AddComponent<AudioSource>();
  s->clip = Tone(0.2f);
  s->Play();
  world.Seconds(0.1f);
  EXPECT_TRUE(s->isPlaying());
  // 0.1 s and 0.12 s make 0.22 s, just past the 0.2 s clip, which ends on time with no device.
  world.Seconds(0.12f);
  EXPECT_FALSE(s->isPlaying());
}

TEST(AudioDevice, ClosingTheDeviceMidPlayKeepsTheState) {
  test::TestWorld world;
  RegisterAudioTypes(world->types());
  AudioSystem& audio = world->System<AudioSystem>();
  if (!audio.OpenDevice(nullptr)) GTEST_SKIP() << "no OpenAL null device here";
  auto* s = world->CreateObject("S")->AddComponent<AudioSource>();
  s->clip = Tone(1.0f);
  s->loop = true;
  s->Play();
  s->PlayOneShot(Tone(0.5f));
  audio.PlayClipAtPoint(Tone(0.5f), Vec3(0));
  // The three waits of 0.2 s run with a device, without one and with a new one. They add up to 0.6
  // s, so the 0.5 s one-shot is over by the end only if time also counted across the closing and
  // reopening, while the looping clip plays on.
  world.Seconds(0.2f);
  audio.CloseDevice();
  world.Seconds(0.2f);
  EXPECT_TRUE(s->isPlaying());
  ASSERT_TRUE(audio.OpenDevice(nullptr));
  world.Seconds(0.2f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 0);
}

}  // namespace
}  // namespace hush
