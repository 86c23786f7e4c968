// The preset set: every sound the game names exists, is deterministic and sounds like
// something (not silent, not clipping).

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/SoundPresets.h"

namespace hush {
namespace {

TEST(SoundPresets, EveryPresetIsDeterministicAudibleAndInRange) {
  // The names come from the preset set itself, so a newly added preset is checked here without
  // touching the test.
  for (const std::string& name : SoundPresets::Names()) {
    SCOPED_TRACE(name);
    const auto a = SoundPresets::Synthesize(name);
    const auto b = SoundPresets::Synthesize(name);
    // Stops this test before a missing result is dereferenced below.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->samples(), b->samples()) << "the same preset must give the same samples";
    EXPECT_EQ(a->source(), "preset:" + name);
    EXPECT_EQ(a->channels(), 1);
    EXPECT_GT(a->length(), 0.03f);
    EXPECT_LT(a->length(), 10.0f);
    // The sum is kept in double because a long run of small squares would lose precision in a
    // float.
    double energy = 0;
    float peak = 0;
    bool finite = true;
    for (float s : a->samples()) {
      // NaN needs its own check: std::max keeps the old peak when compared with NaN, so the peak
      // limits alone would let it through.
      finite = finite && std::isfinite(s);
      peak = std::max(peak, std::fabs(s));
      energy += static_cast<double>(s) * s;
    }
    EXPECT_TRUE(finite);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f) << "normalised presets reach a clear level";
    // The root mean square guards against a sound that is only one spike. A single sample of 1.0
    // among 44100 zeros has a fine peak but gives about 0.0048, which fails.
    EXPECT_GT(std::sqrt(energy / static_cast<double>(a->samples().size())), 0.005)
        << "silent preset";
  }
}

TEST(SoundPresets, TheGameSoundsExist) {
  // These names are written out by hand, so removing or renaming a preset fails here even though
  // the loop over Names() would still pass.
  const char* required[] = {
      "heartbeat",      "footstep1",      "footstep2",     "footstep3",     "footstep4",
      "door_open",      "door_close",     "door_locked",   "drawer",        "pickup",
      "click",          "gong",           "thunder",       "ghost_view1",   "ghost_view2",
      "ghost_view3",    "ghost_attack1",  "ghost_attack2", "ghost_attack3", "ghost_attack4",
      "ghost_annoyed1", "ghost_annoyed2", "ghost_walk",    "ghost_run",     "ghost_noise",
      "zombie_idle",    "zombie_walk",    "zombie_shout",  "zombie_hit1",   "zombie_hit2",
      "zombie_death",   "gunshot1",       "gunshot2",      "gunshot3",      "gun_empty",
      "gun_reload",     "wakeup",         "lose",          "win",           "music_drone",
      "ambience"};
  for (const char* n : required) EXPECT_TRUE(SoundPresets::Has(n)) << n;
  for (const char* loop : {"heartbeat", "ghost_walk", "ghost_run", "ghost_noise", "zombie_idle",
                           "zombie_walk", "music_drone", "ambience"}) {
    EXPECT_TRUE(SoundPresets::IsLoop(loop)) << loop;
  }
  // One sound that does not loop shows that IsLoop does not simply answer true.
  EXPECT_FALSE(SoundPresets::IsLoop("gong"));
}

TEST(SoundPresets, VariantsDifferAndUnknownNamesGiveNothing) {
  // Numbered variants must be different sounds, not the same samples under two names.
  EXPECT_NE(SoundPresets::Synthesize("footstep1")->samples(),
            SoundPresets::Synthesize("footstep2")->samples());
  EXPECT_NE(SoundPresets::Synthesize("gunshot1")->samples(),
            SoundPresets::Synthesize("gunshot3")->samples());
  // An unknown or empty name gives null, so callers have to check before they use the result.
  EXPECT_EQ(SoundPresets::Synthesize("no_such_sound"), nullptr);
  EXPECT_EQ(SoundPresets::Synthesize(""), nullptr);
}

}  // namespace
}  // namespace hush
