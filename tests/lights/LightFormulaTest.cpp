// Every light effect's colour over time as the player sees it: within the bounds its fields
// promise, at the rates and for the stretches they name, alpha scaled with the rest, and the
// same series again under the same seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Modules.h"
#include "platform/base/Random.h"
#include "platform/render/Light.h"

namespace hush {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kFrame = test::kTestDt;
constexpr float kTol = 1e-4f;
// Alpha below 1, so a factor that skipped the alpha channel shows.
const Color kBase{0.8f, 0.6f, 0.4f, 0.5f};

struct Frame {
  float t;
  Color c;
};
using Series = std::vector<Frame>;

bool Near(float a, float b, float tol = kTol) {
  return std::fabs(a - b) <= tol;
}
bool Near(const Color& a, const Color& b) {
  return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z) && Near(a.w, b.w);
}

/// The brightness factor of a colour that is the authored colour scaled.
float FactorOf(const Color& c) {
  return c.x / kBase.x;
}

/// A flame wave: `base - depth x sin(2 pi t / period - phase)`.
float Wave(float t, float base, float depth, float period, float phase = 0) {
  return base - depth * std::sin(2 * kPi * t / period - phase);
}

/// Runs of equal consecutive values: the value, the game clock at which it showed first
/// (the first run from the clock at creation) and how long it lasted (the last run: so far).
struct Run {
  float value;
  float start;
  float seconds;
  size_t first, count;  // frames of the series
};
std::vector<Run> Runs(const Series& s, const std::vector<float>& v) {
  std::vector<Run> runs;
  for (size_t i = 0; i < v.size(); ++i) {
    if (runs.empty() || !Near(runs.back().value, v[i])) {
      runs.push_back({v[i], runs.empty() ? s[i].t - kFrame : s[i].t, 0, i, 0});
    }
    runs.back().seconds = s[i].t + kFrame - runs.back().start;
    ++runs.back().count;
  }
  return runs;
}

std::vector<float> Factors(const Series& s) {
  std::vector<float> f;
  for (const Frame& fr : s) f.push_back(FactorOf(fr.c));
  return f;
}

/// Every run but the last (cut off by the end of the series) lasts `seconds`, give or take
/// the frame on which the change is noticed; values alternate between `a` and `b`, from `a`.
void ExpectAlternates(const Series& s, const std::vector<float>& v, float a, float b,
                      float seconds) {
  const std::vector<Run> runs = Runs(s, v);
  ASSERT_GE(runs.size(), 3u);
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_NEAR(runs[i].value, i % 2 ? b : a, kTol) << "run " << i;
    if (i + 1 < runs.size()) {
      EXPECT_NEAR(runs[i].seconds, seconds, kFrame + kTol) << "run " << i;
    }
  }
}

/// The two-stretch fires: `calm` seconds of the calm wave, then `intense` of the intense one,
/// over and over. Near each change the frame that notices it may be late by one frame per
/// cycle so far; those frames are skipped.
struct Stretch {
  float base, depth, period, phase, seconds;
};
void ExpectStretches(const Series& s, Stretch first, Stretch second) {
  const float cycle = first.seconds + second.seconds;
  int seenSecond = 0;
  for (const Frame& fr : s) {
    const float at = std::fmod(fr.t, cycle);
    const float late = (std::floor(fr.t / cycle) + 2) * kFrame;
    const bool nearChange = at < late || Near(at, first.seconds, late);
    if (nearChange) continue;
    const Stretch& st = at < first.seconds ? first : second;
    EXPECT_NEAR(FactorOf(fr.c), Wave(fr.t, st.base, st.depth, st.period, st.phase), kTol)
        << "t " << fr.t << (at < first.seconds ? " (first stretch)" : " (second stretch)");
    seenSecond += at >= first.seconds;
  }
  EXPECT_GT(seenSecond, 0);
}

/// Factor rows: the colour is the authored colour times a factor within [lo, hi] on every
/// frame. Other rows (a second colour) leave lo > hi and check the colour themselves.
struct FormulaCase {
  const char* name;
  const char* component;  // the effect's JSON, inside its braces
  int frames;
  float lo, hi;
  bool seeded;  // the seed decides the series (the effect draws and shows its draws)
  std::function<void(const Series&)> check;
};

const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};

const FormulaCase kCases[] = {
    // A slow breath: one wave every 2 s, 0.04 deep around 0.96.
    {"Candle", R"("type": "Candle")", 150, 0.92f, 1, false,
     [](const Series& s) {
       for (const Frame& f : s) EXPECT_NEAR(FactorOf(f.c), Wave(f.t, 0.96f, 0.04f, 2), kTol);
     }},
    // A quick one: four waves a second, 0.05 deep around 0.95.
    {"Torch", R"("type": "Torch")", 120, 0.9f, 1, false,
     [](const Series& s) {
       for (const Frame& f : s) EXPECT_NEAR(FactorOf(f.c), Wave(f.t, 0.95f, 0.05f, 0.25f), kTol);
     }},
    // 0.7 at every whole second, a half-sine dip to 0.4 in between.
    {"CalmEmergency", R"("type": "CalmEmergency")", 160, 0.4f, 0.7f, false,
     [](const Series& s) {
       for (const Frame& f : s) {
         const float in = f.t - std::floor(f.t);
         EXPECT_NEAR(FactorOf(f.c), 0.7f - 0.3f * std::sin(kPi * in), kTol) << f.t;
       }
     }},
    // Full at every whole second, a half-sine dip to dark at each half second.
    {"IntenseEmergency", R"("type": "IntenseEmergency")", 160, 0, 1, false,
     [](const Series& s) {
       for (const Frame& f : s) {
         EXPECT_NEAR(FactorOf(f.c), 1 - std::sin(kPi * (f.t - std::floor(f.t))), kTol) << f.t;
       }
     }},
    {"Fire", R"("type": "Fire", "calmTime": 1, "intenseTime": 1)", 300, 0.86f, 1, false,
     [](const Series& s) {
       ExpectStretches(s, {0.97f, 0.03f, 0.25f, 1.5f, 1}, {0.93f, 0.07f, 0.25f, 1.5f, 1});
     }},
    {"FireZeroTimesBecomeOne", R"("type": "Fire", "calmTime": 0, "intenseTime": -4)", 300, 0.86f, 1,
     false,
     [](const Series& s) {
       ExpectStretches(s, {0.97f, 0.03f, 0.25f, 1.5f, 1}, {0.93f, 0.07f, 0.25f, 1.5f, 1});
     }},
    {"VolatileFire", R"("type": "VolatileFire", "calmTime": 2, "intenseTime": 1)", 400, 0.84f, 1,
     false,
     [](const Series& s) {
       ExpectStretches(s, {0.95f, 0.05f, 0.25f, 1.5f, 2}, {0.92f, 0.08f, 0.25f, 1.5f, 1});
     }},
    // Full on about 41 frames in 100 (a draw of 0..99 at or below 40), dimmed otherwise.
    {"Flicker", R"("type": "Flicker", "minimumValue": 0.25, "flickerFrequency": 40)", 300, 0.25f, 1,
     true,
     [](const Series& s) {
       int full = 0;
       for (float f : Factors(s)) {
         EXPECT_TRUE(Near(f, 1) || Near(f, 0.25f)) << f;
         full += Near(f, 1);
       }
       EXPECT_GT(full, 300 * 0.28);
       EXPECT_LT(full, 300 * 0.54);
     }},
    // Above 100 every frame is full, whatever the draws.
    {"FlickerClampsItsFrequency",
     R"("type": "Flicker", "minimumValue": -3, "flickerFrequency": 250)", 100, 1, 1, false,
     [](const Series&) {}},
    // A negative minimum dims to dark, never below.
    {"FlickerClampsItsMinimum", R"("type": "Flicker", "minimumValue": -3, "flickerFrequency": 50)",
     200, 0, 1, true,
     [](const Series& s) {
       int dark = 0;
       for (float f : Factors(s)) {
         EXPECT_TRUE(Near(f, 1) || Near(f, 0)) << f;
         dark += Near(f, 0);
       }
       EXPECT_GT(dark, 0);
     }},
    // At 0 only a draw of 0 gives a full frame: nearly always dim.
    {"FlickerAtZeroDimsUnlessTheDrawIsZero",
     R"("type": "Flicker", "minimumValue": 0.4, "flickerFrequency": 0)", 300, 0.4f, 1, true,
     [](const Series& s) {
       int full = 0;
       for (float f : Factors(s)) {
         EXPECT_TRUE(Near(f, 1) || Near(f, 0.4f)) << f;
         full += Near(f, 1);
       }
       EXPECT_LT(full, 12);
     }},
    // Wild (-1..1, changing) in the first tenth of each second, then held at full or at the
    // minimum until the next second.
    {"HorrorFlicker", R"("type": "HorrorFlicker", "minimumValue": 0.3)", 300, -1, 1, true,
     [](const Series& s) {
       const std::vector<float> f = Factors(s);
       int wildChanges = 0;
       for (size_t i = 1; i < s.size(); ++i) {
         const float in = s[i].t - std::floor(s[i].t);
         const float prevIn = s[i - 1].t - std::floor(s[i - 1].t);
         if (in < 0.1f - kTol) {
           wildChanges += !Near(f[i], f[i - 1]);
         } else if (in > 0.1f + kTol) {
           EXPECT_TRUE(Near(f[i], 1) || Near(f[i], 0.3f)) << s[i].t;
           if (prevIn > 0.1f + kTol) EXPECT_NEAR(f[i], f[i - 1], kTol) << s[i].t;
         }
       }
       EXPECT_GT(wildChanges, 5);
     }},
    {"BlinkStartsDimWhenNotBright",
     R"("type": "Blink", "minimumValue": 0.2, "timeBetween": 0.5, "startBright": false)", 200, 0.2f,
     1, false, [](const Series& s) { ExpectAlternates(s, Factors(s), 0.2f, 1, 0.5f); }},
    {"BlinkStartsBright", R"("type": "Blink", "minimumValue": 0, "timeBetween": 0.25)", 100, 0, 1,
     false, [](const Series& s) { ExpectAlternates(s, Factors(s), 1, 0, 0.25f); }},
    {"BlinkBehaviorOnOff", R"("type": "BlinkBehavior", "frequency": 0.3, "minimumValue": 0.1)", 150,
     0.1f, 1, false, [](const Series& s) { ExpectAlternates(s, Factors(s), 1, 0.1f, 0.3f); }},
    // Swaps whole colours, alpha included: 1 for the authored colour, 0 for the second.
    {"BlinkBehaviorColorChange",
     R"("type": "BlinkBehavior", "currentType": 1, "frequency": 0.3, "secondColor": [0, 0, 1, 0.25])",
     150, 1, 0, false,
     [](const Series& s) {
       std::vector<float> which;
       for (const Frame& f : s) {
         const bool first = Near(f.c, kBase), second = Near(f.c, Color(0, 0, 1, 0.25f));
         EXPECT_TRUE(first || second) << f.t;
         which.push_back(first ? 1 : 0);
       }
       ExpectAlternates(s, which, 1, 0, 0.3f);
     }},
    // The two colours swap every half second; each pulses as 0.7 - 0.3 sin(45 t) (45 radians
    // per second), shown unpulsed on the frame of the swap.
    {"PoliceBehaviorBlinking",
     R"("type": "PoliceBehavior", "timeBetween": 0.5, "blink": true, "blinkFrequency": 45)", 150, 1,
     0, false,
     [](const Series& s) {
       std::vector<float> which;
       for (size_t i = 0; i < s.size(); ++i) {
         const Color& c = s[i].c;
         const bool blue = c.x == 0;
         const Color& hue = blue ? kBlue : kBase;
         const float f = blue ? c.z : FactorOf(c);
         EXPECT_TRUE(Near(c, hue * f)) << s[i].t;
         const bool swapped = !which.empty() && which.back() != (blue ? 0.0f : 1.0f);
         if (swapped) {
           EXPECT_NEAR(f, 1, kTol) << s[i].t;
         } else {
           EXPECT_NEAR(f, 0.7f - 0.3f * std::sin(45 * s[i].t), kTol) << s[i].t;
         }
         which.push_back(blue ? 0 : 1);
       }
       ExpectAlternates(s, which, 1, 0, 0.5f);
     }},
    // Depth 0.5 is held to 0.1: 0.9 - 0.1 sin(...), 1.2 waves a second at frequency 0.3.
    {"FireBehaviorClampsItsIntensity",
     R"("type": "FireBehavior", "fireIntensity": 0.5, "frequency": 0.3)", 150, 0.8f, 1, false,
     [](const Series& s) {
       for (const Frame& f : s) {
         EXPECT_NEAR(FactorOf(f.c), Wave(f.t, 0.9f, 0.1f, 1 / (4 * 0.3f), 1.5f), kTol) << f.t;
       }
     }},
    // A gust (chance 0.1 a frame) doubles the flame's depth for that frame.
    {"FireBehaviorWind",
     R"("type": "FireBehavior", "fireIntensity": 0.05, "frequency": 0.5, "windSimulation": true,
        "windFrequency": 0.1, "windStrength": 2)",
     300, 0.8f, 1, true,
     [](const Series& s) {
       int gusts = 0;
       for (const Frame& f : s) {
         const float still = Wave(f.t, 0.95f, 0.05f, 0.5f, 1.5f);
         const float gust = Wave(f.t, 0.9f, 0.1f, 0.5f, 1.5f);
         const float got = FactorOf(f.c);
         EXPECT_TRUE(Near(got, still) || Near(got, gust)) << f.t;
         gusts += Near(got, gust) && !Near(still, gust);
       }
       EXPECT_GT(gusts, 300 * 0.03);
       EXPECT_LT(gusts, 300 * 0.2);
     }},
    {"FireBehaviorDualTimetable",
     R"("type": "FireBehavior", "fireIntensity": 0.02, "frequency": 0.2, "dualMode": true,
        "dualFireIntensity": 0.08, "dualFrequency": 0.9, "mode1Time": 0.5, "mode2Time": 0.3)",
     200, 0.84f, 1, false,
     [](const Series& s) {
       ExpectStretches(s, {0.98f, 0.02f, 1 / (4 * 0.2f), 1.5f, 0.5f},
                       {0.92f, 0.08f, 1 / (4 * 0.9f), 1.5f, 0.3f});
     }},
    // Either mode's flame on every frame; a switch is considered every 0.2 s, no oftener.
    {"FireBehaviorDualRandom",
     R"("type": "FireBehavior", "fireIntensity": 0.02, "frequency": 0.2, "dualMode": true,
        "randomDual": true, "dualFireIntensity": 0.08, "dualFrequency": 0.9, "changeFrequency": 0.2,
        "chanceOfSwitch": 0.5)",
     300, 0.84f, 1, true,
     [](const Series& s) {
       int mode = 0, switches = 0;
       for (const Frame& f : s) {
         const float got = FactorOf(f.c);
         const bool one = Near(got, Wave(f.t, 0.98f, 0.02f, 1 / (4 * 0.2f), 1.5f));
         const bool dual = Near(got, Wave(f.t, 0.92f, 0.08f, 1 / (4 * 0.9f), 1.5f));
         EXPECT_TRUE(one || dual) << f.t;
         if (one == dual) continue;
         const int now = one ? 1 : 2;
         switches += mode != 0 && now != mode;
         mode = now;
       }
       EXPECT_GE(switches, 2);
       EXPECT_LE(switches, 300 * kFrame / 0.2f + 1);
     }},
    // Quiet (the authored colour) for the first 0.25 s; a flicker follows max(0.2, -sin 28t)
    // and ends held at full or at 0.2 until the next one.
    {"FlickerBehaviorRandomize",
     R"("type": "FlickerBehavior", "currentStay": 2, "frequency": 28, "minimumValue": 0.2,
        "chanceToFlicker": 0.2, "minFlickerTime": 0.05, "maxFlickerTime": 0.3, "restrict": true,
        "restrictValue": 0.25)",
     300, 0.2f, 1, true,
     [](const Series& s) {
       const std::vector<float> f = Factors(s);
       int flickering = 0;
       for (size_t i = 0; i < s.size(); ++i) {
         if (s[i].t < 0.25f - kTol) EXPECT_NEAR(f[i], 1, kTol) << s[i].t;
         const bool wave = Near(f[i], std::max(0.2f, -std::sin(28 * s[i].t)));
         const bool held = i > 0 && Near(f[i], f[i - 1]);
         EXPECT_TRUE(wave || held || Near(f[i], 1) || Near(f[i], 0.2f)) << s[i].t;
         flickering += wave && !held;
       }
       EXPECT_GT(flickering, 3);
     }},
    // Dark for 1 s, then a 0.4 s flash within the envelope |sin 8t|, over and over; the frame
    // that closes a flash still flashes.
    {"Thunder", R"("type": "Thunder", "timeBetween": 1)", 300, -1, 1, true,
     [](const Series& s) {
       std::vector<float> lit;
       for (const Frame& f : s) {
         EXPECT_LE(std::fabs(FactorOf(f.c)), std::fabs(std::sin(8 * f.t)) + kTol) << f.t;
         lit.push_back(FactorOf(f.c) != 0 ? 1 : 0);
       }
       const std::vector<Run> runs = Runs(s, lit);
       ASSERT_GE(runs.size(), 4u);
       for (size_t i = 0; i + 1 < runs.size(); ++i) {
         EXPECT_EQ(runs[i].value, i % 2 ? 1 : 0) << "run " << i;
         EXPECT_NEAR(runs[i].seconds, i % 2 ? 0.4f : 1.0f, 2 * kFrame + kTol) << i;
       }
     }},
    // Dark for 0.6 s, then a 0.4 s flash of sin(n pi t) with n 3, 6 or 9 for the whole flash.
    {"ThunderWindow", R"("type": "ThunderWindow", "timeBetween": 0.6)", 400, -1, 1, true,
     [](const Series& s) {
       std::vector<float> lit;
       for (const Frame& f : s) lit.push_back(FactorOf(f.c) != 0 ? 1 : 0);
       const std::vector<Run> runs = Runs(s, lit);
       ASSERT_GE(runs.size(), 4u);
       for (size_t i = 0; i < runs.size(); ++i) {
         if (i + 1 < runs.size()) {
           EXPECT_NEAR(runs[i].seconds, i % 2 ? 0.4f : 0.6f, 2 * kFrame + kTol) << i;
         }
         if (i % 2 == 0) continue;
         bool fits = false;
         for (int n : {3, 6, 9}) {
           bool all = true;
           for (size_t k = runs[i].first; k < runs[i].first + runs[i].count; ++k) {
             all = all && Near(FactorOf(s[k].c), std::sin(n * kPi * s[k].t));
           }
           fits = fits || all;
         }
         EXPECT_TRUE(fits) << "flash " << i / 2;
       }
     }},
    // Fades to the second colour over 30 frames (0.5 s at the nominal 60 a second), back over
    // the next 30.
    {"DualColor", R"("type": "DualColor", "secondColor": [0, 1, 0, 1], "secondsBetween": 0.5)", 130,
     1, 0, false,
     [](const Series& s) {
       for (size_t i = 0; i < s.size(); ++i) {
         const float blend = (s[i].c.y - kBase.y) / (kGreen.y - kBase.y);
         EXPECT_TRUE(Near(s[i].c, kBase + (kGreen - kBase) * blend)) << s[i].t;
         const int k = static_cast<int>(i + 1) % 60;
         const float tri = k <= 30 ? k / 30.0f : (60 - k) / 30.0f;
         EXPECT_NEAR(blend, tri, 1 / 30.0f + kTol) << "frame " << i + 1;
       }
     }},
    // Fades to the second colour over 30 frames, then starts again from the authored one.
    {"DualColorSimple",
     R"("type": "DualColorSimple", "secondColor": [0, 1, 0, 1], "secondsBetween": 0.5)", 130, 1, 0,
     false,
     [](const Series& s) {
       for (size_t i = 0; i < s.size(); ++i) {
         const float blend = (s[i].c.y - kBase.y) / (kGreen.y - kBase.y);
         EXPECT_TRUE(Near(s[i].c, kBase + (kGreen - kBase) * blend)) << s[i].t;
         const float saw = static_cast<float>((i + 1) % 30) / 30.0f;
         const float off = std::fabs(blend - saw);
         EXPECT_LE(std::min(off, 1 - off), 1 / 30.0f + kTol) << "frame " << i + 1;
       }
     }},
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row's parameter would
// print as raw bytes.
void PrintTo(const FormulaCase& c, std::ostream* os) {
  *os << c.name;
}

Series Record(const FormulaCase& c, uint64_t seed) {
  test::TestWorld world;
  RegisterAllTypes(world->types());
  world->random().Seed(seed);
  EXPECT_TRUE(
      world.Load(std::string(R"({"scene": "Lights", "objects": [{"name": "Lamp", "components": [
      {"type": "Light", "color": [0.8, 0.6, 0.4, 0.5]}, {)") +
                 c.component + "}]}]}"));
  Series s;
  GameObject* lamp = world.Find("/Lamp");
  if (!lamp) return s;
  Light* light = lamp->GetComponent<Light>();
  for (int i = 0; i < c.frames; ++i) {
    world.Frames(1);
    s.push_back({static_cast<float>(world->clock().time()), light->color});
  }
  return s;
}

class LightFormula : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(LightFormula, ColourKeepsWhatTheFieldsPromise) {
  const FormulaCase& c = GetParam();
  const Series s = Record(c, 1234);
  ASSERT_EQ(s.size(), static_cast<size_t>(c.frames));
  if (c.lo <= c.hi) {
    for (const Frame& f : s) {
      const float k = FactorOf(f.c);
      EXPECT_TRUE(Near(f.c, kBase * k)) << "t " << f.t << ": not the authored colour scaled";
      EXPECT_GE(k, c.lo - kTol) << "t " << f.t;
      EXPECT_LE(k, c.hi + kTol) << "t " << f.t;
    }
  }
  c.check(s);
}

TEST_P(LightFormula, TheSeedDecidesTheSeries) {
  const FormulaCase& c = GetParam();
  const Series a = Record(c, 1234), again = Record(c, 1234), other = Record(c, 98765);
  bool same = true, differs = false;
  for (size_t i = 0; i < a.size(); ++i) {
    same = same && a[i].c == again[i].c;
    differs = differs || !(a[i].c == other[i].c);
  }
  EXPECT_TRUE(same);
  // Effects whose draws do not show light alike under any seed.
  EXPECT_EQ(differs, c.seeded);
}

INSTANTIATE_TEST_SUITE_P(Effects, LightFormula, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hush
