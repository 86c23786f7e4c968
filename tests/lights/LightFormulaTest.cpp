// Every light effect's colour over time against its formula, frame by frame. The random
// effects draw from the engine's generator; the expectations replay the same draws from a
// generator of their own seeded alike, so each row pins the effect down exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "TestWorld.h"
#include "app/Modules.h"
#include "platform/base/Random.h"
#include "platform/render/Light.h"

namespace hush {
namespace {

// Seeds both the world's generator and the test's own. The number is free to change, but both must
// get the same one, or the random rows compare unrelated draws.
constexpr uint64_t kSeed = 1234;
constexpr float kPi = 3.1415927f;
// Alpha below 1, so a factor that skipped the alpha channel shows.
const Color kBase{0.8f, 0.6f, 0.4f, 0.5f};

// Floor keeps the result in [0, 1): 2.25 gives 0.25.
float Frac(float t) {
  return t - std::floor(t);
}

/// The light's expected colour at game time t (the effect's own float clock), from the
/// formula and the replayed draws. State the formula needs lives in the closure.
using Expect = std::function<Color(float t, Random& draws)>;

// `make` is a factory because many formulas carry changing state; building one per run starts it
// from its initial times and flags.
struct FormulaCase {
  const char* name;
  const char* component;  // the effect's JSON, without the braces' "type" wrapper
  int frames;
  std::function<Expect()> make;
};

// Scales all four channels of kBase by the factor. The outer lambda is not mutable, yet a mutable
// `f` still advances from frame to frame, because std::function's call operator is const.
Expect Factor(const std::function<float(float, Random&)>& f) {
  return [f](float t, Random& r) { return kBase * f(t, r); };
}

/// Fire and VolatileFire: `calm` seconds calm, `intense` seconds intense, rescheduled on the
/// first frame at or past the end of the intense stretch (which still burns intense).
Expect CyclingFire(float calmBase, float calmAmp, float hotBase, float hotAmp, float calm,
                   float intense) {
  float changeOn = calm, stopOn = calm + intense;
  return Factor([=](float t, Random&) mutable {
    // Read before the times move: on the frame that ends the stretch changeOn jumps ahead, and
    // reading it afterwards would show that frame calm.
    const bool hot = t >= changeOn;
    if (t >= stopOn) {
      // Counted from this frame's t, not from the old stopOn, so the overshoot carries into the
      // next cycle.
      changeOn = t + calm;
      stopOn = changeOn + intense;
    }
    // Four waves a second. At t = 0 the sine is about -0.997, so a calm fire of 0.97 and 0.03
    // starts at almost exactly 1.
    const float s = std::sin(8 * t * kPi - 1.5f);
    return hot ? hotBase - hotAmp * s : calmBase - calmAmp * s;
  });
}

// A random row must take the same draws on the same frames as the effect; one too many or too few
// shifts those after it. So FlickerClampsItsFields draws although no value from 0 to 100 exceeds
// its limited frequency, and its factor stays 1. Rows with out-of-range fields use the limited
// value in the formula: FireZeroTimesBecomeOne, given 0 and -4, expects the same as 1 and 1.
const FormulaCase kCases[] = {
    {"Candle", R"("type": "Candle")", 120,
     [] { return Factor([](float t, Random&) { return 0.96f - 0.04f * std::sin(t * kPi); }); }},
    {"Torch", R"("type": "Torch")", 120,
     [] { return Factor([](float t, Random&) { return 0.95f - 0.05f * std::sin(8 * t * kPi); }); }},
    {"CalmEmergency", R"("type": "CalmEmergency")", 160,
     [] { return Factor([](float t, Random&) { return 0.7f - 0.3f * std::sin(Frac(t) * kPi); }); }},
    {"IntenseEmergency", R"("type": "IntenseEmergency")", 160,
     [] { return Factor([](float t, Random&) { return 1 - std::sin(Frac(t) * kPi); }); }},
    {"Fire", R"("type": "Fire", "calmTime": 1, "intenseTime": 1)", 260,
     [] { return CyclingFire(0.97f, 0.03f, 0.93f, 0.07f, 1, 1); }},
    {"FireZeroTimesBecomeOne", R"("type": "Fire", "calmTime": 0, "intenseTime": -4)", 260,
     [] { return CyclingFire(0.97f, 0.03f, 0.93f, 0.07f, 1, 1); }},
    {"VolatileFire", R"("type": "VolatileFire", "calmTime": 2, "intenseTime": 1)", 400,
     [] { return CyclingFire(0.95f, 0.05f, 0.92f, 0.08f, 2, 1); }},
    {"Flicker", R"("type": "Flicker", "minimumValue": 0.25, "flickerFrequency": 40)", 200,
     [] { return Factor([](float, Random& r) { return 40 < r.Range(0, 100) ? 0.25f : 1.0f; }); }},
    {"FlickerClampsItsFields", R"("type": "Flicker", "minimumValue": -3, "flickerFrequency": 250)",
     100,
     [] { return Factor([](float, Random& r) { return r.Range(0, 100) > 100 ? 0.0f : 1.0f; }); }},
    {"FlickerAtZeroDimsUnlessTheDrawIsZero",
     R"("type": "Flicker", "minimumValue": 0.4, "flickerFrequency": 0)", 100,
     [] { return Factor([](float, Random& r) { return r.Range(0, 100) > 0 ? 0.4f : 1.0f; }); }},
    {"HorrorFlicker", R"("type": "HorrorFlicker", "minimumValue": 0.3)", 200,
     [] {
       bool change = false;
       float f = 1;
       return Factor([=](float t, Random& r) mutable {
         if (Frac(t) <= 0.1f) {
           // Runs from 1 down to -1: a draw of 0.25 gives 0.5, one of 0.75 gives -0.5. A negative
           // factor is kept, not cut at 0.
           f = 1 - 2 * r.value();
           change = true;
         } else if (change) {
           // The first frame after the burst takes one more draw to settle. Clearing `change` then
           // holds that factor, without drawing, until the next second.
           f = r.value() >= 0.5f ? 1 : 0.3f;
           change = false;
         }
         return f;
       });
     }},
    {"BlinkStartsDimWhenNotBright",
     R"("type": "Blink", "minimumValue": 0.2, "timeBetween": 0.5, "startBright": false)", 150,
     [] {
       float at = 0.5f, f = 0.2f;
       return Factor([=](float t, Random&) mutable {
         if (t >= at) {
           // The exact comparison holds because f only takes the literals 0.2f and 1.
           f = f == 1 ? 0.2f : 1;
           at = t + 0.5f;
         }
         return f;
       });
     }},
    {"BlinkBehaviorOnOff", R"("type": "BlinkBehavior", "frequency": 0.3, "minimumValue": 0.1)", 150,
     [] {
       float at = 0.3f;
       float f = 1;
       return Factor([=](float t, Random&) mutable {
         if (t >= at) {
           f = f == 1 ? 0.1f : 1;
           at = t + 0.3f;
         }
         return f;
       });
     }},
    {"BlinkBehaviorColorChange",
     R"("type": "BlinkBehavior", "currentType": 1, "frequency": 0.3, "secondColor": [0, 0, 1, 0.25])",
     150,
     [] {
       float at = 0.3f;
       bool second = false;
       // Bypasses Factor: the second colour replaces the base whole, with its own alpha of 0.25.
       return Expect([=](float t, Random&) mutable {
         if (t >= at) {
           second = !second;
           at = t + 0.3f;
         }
         return second ? Color(0, 0, 1, 0.25f) : kBase;
       });
     }},
    {"PoliceBehaviorBlinking",
     R"("type": "PoliceBehavior", "timeBetween": 0.5, "blink": true, "blinkFrequency": 45)", 150,
     [] {
       float at = 0.5f;
       bool original = true;
       return Expect([=](float t, Random&) mutable {
         Color c = (original ? kBase : Color(0, 0, 1, 1)) * (0.7f - 0.3f * std::sin(t * 45));
         if (t >= at) {
           original = !original;
           // On the frame of a swap the new colour appears unscaled, overriding the blink factor
           // above; blinking resumes on the next frame.
           c = original ? kBase : Color(0, 0, 1, 1);
           at = t + 0.5f;
         }
         return c;
       });
     }},
    {"FireBehaviorClampsItsIntensity",
     R"("type": "FireBehavior", "fireIntensity": 0.5, "frequency": 0.3)", 150,
     [] {
       // The JSON asks for an intensity of 0.5, the formula uses 0.1: centre 0.9, swing 0.1, so
       // the peak stays at 1.
       return Factor(
           [](float t, Random&) { return 0.9f - std::sin(8 * (t * 0.3f) * kPi - 1.5f) * 0.1f; });
     }},
    {"FireBehaviorWind",
     R"("type": "FireBehavior", "fireIntensity": 0.05, "frequency": 0.5, "windSimulation": true,
        "windFrequency": 0.1, "windStrength": 2)",
     300,
     [] {
       return Factor([](float t, Random& r) {
         // One draw every frame. A gust doubles the intensity to 0.1 for that frame alone,
         // lowering the centre and widening the swing together.
         const float i = r.value() <= 0.1f ? 0.05f * 2 : 0.05f;
         return (1 - i) - std::sin(8 * (t * 0.5f) * kPi - 1.5f) * i;
       });
     }},
    {"FireBehaviorDualTimetable",
     R"("type": "FireBehavior", "fireIntensity": 0.02, "frequency": 0.2, "dualMode": true,
        "dualFireIntensity": 0.08, "dualFrequency": 0.9, "mode1Time": 0.5, "mode2Time": 0.3)",
     200,
     [] {
       bool mode1 = true;
       float changeOn = 0.5f, goBackOn = 0.8f;
       return Factor([=](float t, Random&) mutable {
         if (t >= changeOn) {
           mode1 = false;
           // Nested, so the frame that reaches goBackOn already burns in the first mode, unlike
           // CyclingFire, whose last frame stays intense.
           if (t >= goBackOn) {
             mode1 = true;
             changeOn = t + 0.5f;
             goBackOn = t + 0.5f + 0.3f;
           }
         }
         // The frequency multiplies absolute time, so a change of mode also jumps the phase: at t
         // = 0.5 the product goes from 0.1 to 0.45.
         const float i = mode1 ? 0.02f : 0.08f, fr = mode1 ? 0.2f : 0.9f;
         return (1 - i) - std::sin(8 * (t * fr) * kPi - 1.5f) * i;
       });
     }},
    {"FireBehaviorDualRandom",
     R"("type": "FireBehavior", "fireIntensity": 0.02, "frequency": 0.2, "dualMode": true,
        "randomDual": true, "dualFireIntensity": 0.08, "dualFrequency": 0.9, "changeFrequency": 0.2,
        "chanceOfSwitch": 0.5)",
     200,
     [] {
       bool mode1 = true;
       float changeOn = 0.2f;
       return Factor([=](float t, Random& r) mutable {
         if (t >= changeOn) {
           // Draws only when the interval is up, and the next interval starts whether or not the
           // mode flipped.
           if (r.value() <= 0.5f) mode1 = !mode1;
           changeOn = t + 0.2f;
         }
         const float i = mode1 ? 0.02f : 0.08f, fr = mode1 ? 0.2f : 0.9f;
         return (1 - i) - std::sin(8 * (t * fr) * kPi - 1.5f) * i;
       });
     }},
    {"FlickerBehaviorRandomize",
     R"("type": "FlickerBehavior", "currentStay": 2, "frequency": 28, "minimumValue": 0.2,
        "chanceToFlicker": 0.2, "minFlickerTime": 0.05, "maxFlickerTime": 0.3, "restrict": true,
        "restrictValue": 0.25)",
     300,
     [] {
       bool flickering = false;
       float stopOn = 0, quietUntil = 0.25f;
       Color c = kBase;  // never written outside a flicker: the authored colour stays
       return Expect([=](float t, Random& r) mutable {
         // Quiet time takes no draw. After a flicker, c holds its last colour, so the light may
         // rest dim.
         if (t < quietUntil) return c;
         if (!flickering) {
           // One draw per idle frame decides whether a flicker starts. If it does, a second sets
           // its length and the same frame shows its first value.
           if (r.value() > 0.2f) return c;
           flickering = true;
           stopOn = t + r.Range(0.05f, 0.3f);
         }
         float f;
         if (t >= stopOn) {
           flickering = false;
           // The ending frame draws once more, and its choice of full or minimum lasts through the
           // quiet time.
           f = r.value() <= 0.5f ? 1 : 0.2f;
           quietUntil = t + 0.25f;
         } else {
           f = std::max(0.2f, -std::sin(t * 28));
         }
         c = kBase * f;
         return c;
       });
     }},
    {"Thunder", R"("type": "Thunder", "timeBetween": 1)", 200,
     [] {
       float next = 1, stop = 1.4f;
       return Factor([=](float t, Random& r) mutable {
         if (t < next) return 0.0f;
         // Can be negative: at t = 1.1 the wave is -sin(8.8), about -0.585, before the draw scales
         // it.
         const float f = -std::sin(8 * t) * r.value();
         if (t >= stop) {
           next = t + 1;
           stop = next + 0.4f;
         }
         return f;
       });
     }},
    {"ThunderWindow", R"("type": "ThunderWindow", "timeBetween": 0.6)", 250,
     [] {
       float next = 0.6f, stop = 1.0f;
       int n = 0;
       bool fresh = true;
       return Factor([=](float t, Random& r) mutable {
         if (t < next) return 0.0f;
         if (fresh) {
           // One draw per strike; `fresh` keeps the following frames from drawing again.
           n = r.Range(1, 4) * 3;
           fresh = false;
         }
         const float f = std::sin(t * static_cast<float>(n) * kPi);
         if (t >= stop) {
           fresh = true;
           next = t + 0.6f;
           stop = next + 0.4f;
         }
         return f;
       });
     }},
    {"DualColor", R"("type": "DualColor", "secondColor": [0, 1, 0, 1], "secondsBetween": 0.5)", 130,
     [] {
       float timer = 0;
       bool toward = true;
       return Expect([=](float, Random&) mutable {
         // Advances per frame, not by t: each adds 1/30, so a leg lasts about thirty frames.
         timer += 1.0f / (0.5f * 60.0f);
         if (timer >= 1) {
           // Timer and direction change together, so the colour continues from the end just
           // reached instead of jumping.
           timer = 0;
           toward = !toward;
         }
         const Color second(0, 1, 0, 1);
         return toward ? kBase + (second - kBase) * timer : second + (kBase - second) * timer;
       });
     }},
    {"DualColorSimple",
     R"("type": "DualColorSimple", "secondColor": [0, 1, 0, 1], "secondsBetween": 0.5)", 130,
     [] {
       float timer = 0;
       return Expect([=](float, Random&) mutable {
         timer += 1.0f / (0.5f * 60.0f);
         if (timer >= 1) timer = 0;
         return kBase + (Color(0, 1, 0, 1) - kBase) * timer;
       });
     }},
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row's parameter would
// print as raw bytes.
void PrintTo(const FormulaCase& c, std::ostream* os) {
  *os << c.name;
}

class LightFormula : public ::testing::TestWithParam<FormulaCase> {};

// Each frame steps the world first, then evaluates the formula at the clock time that frame ran
// with, so effect and formula see the same t.
TEST_P(LightFormula, ColourFollowsTheFormulaEveryFrame) {
  const FormulaCase& c = GetParam();
  test::TestWorld world;
  RegisterAllTypes(world->types());
  // Seeded before the load, so that draws made while the effect starts up are in step too.
  world->random().Seed(kSeed);
  ASSERT_TRUE(
      world.Load(std::string(R"({"scene": "Lights", "objects": [{"name": "Lamp", "components": [
      {"type": "Light", "color": [0.8, 0.6, 0.4, 0.5]}, {)") +
                 c.component + "}]}]}"));
  Light* light = world.Find("/Lamp")->GetComponent<Light>();
  Random draws(kSeed);
  Expect expect = c.make();
  for (int i = 0; i < c.frames; ++i) {
    world.Frames(1);
    const float t = static_cast<float>(world->clock().time());
    const Color want = expect(t, draws);
    for (int ch = 0; ch < 4; ++ch) {
      ASSERT_NEAR(light->color[ch], want[ch], 2e-5f)
          << c.name << ", frame " << i + 1 << ", t " << t << ", channel " << ch;
    }
  }
  // Nothing but the effect drew: the two generators are still in step.
  EXPECT_EQ(world->random().NextU32(), draws.NextU32()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Effects, LightFormula, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hush
