/*
 * Synthesises the game's sounds in code and returns them as clips. A name is looked up in one
 * table, whose row gives a length, a loop flag and a function that adds its layers into a zeroed
 * sample buffer. The shared blocks (thump, tick, voice, noise band) mix by addition, so layers may
 * overlap. Afterwards loops get their end folded into their start, one-shots get short edge fades,
 * and the result is scaled to a common peak. Noise comes from a generator seeded with the name, so
 * an extra random draw shifts the noise that follows it.
 */
#include "platform/audio/SoundPresets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace hush {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kSr = static_cast<float>(SoundPresets::kSampleRate);

// xorshift32, seeded from the preset name: std::random distributions differ between
// standard libraries, and presets must sound the same everywhere.
struct Rng {
  uint32_t s;
  explicit Rng(std::string_view seed) : s(2166136261u) {
    for (char c : seed) s = (s ^ static_cast<uint8_t>(c)) * 16777619u;
    // Xorshift maps zero to zero, so a zero state would never leave it.
    if (s == 0) s = 0x9e3779b9u;
  }
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  /// -1..1
  float Bi() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
  /// 0..1
  float Uni() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
};

// One-pole low-pass; y is the running output, which moves by the fraction a towards each input. Hp
// subtracts the low-passed signal and so advances the same y: call one of the two, once per
// sample.
struct OnePole {
  float a, y = 0;
  explicit OnePole(float hz) : a(1.0f - std::exp(-kTwoPi * hz / kSr)) {}
  void SetHz(float hz) { a = 1.0f - std::exp(-kTwoPi * hz / kSr); }
  float Lp(float x) { return y += a * (x - y); }
  float Hp(float x) { return x - Lp(x); }
};

// RBJ biquad; coefficients may be changed per sample for sweeps.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  void BandPass(float hz, float q) {
    // The clamp keeps w between zero and pi, so sin(w), and with it alpha, stays positive and the
    // filter stable.
    const float w = kTwoPi * std::clamp(hz, 20.0f, kSr * 0.45f) / kSr;
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    b0 = alpha / a0;
    b1 = 0;
    b2 = -alpha / a0;
    a1 = -2.0f * std::cos(w) / a0;
    a2 = (1.0f - alpha) / a0;
  }
  void LowPass(float hz, float q) {
    const float w = kTwoPi * std::clamp(hz, 20.0f, kSr * 0.45f) / kSr;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    const float a0 = 1.0f + alpha;
    b0 = (1.0f - c) * 0.5f / a0;
    b1 = (1.0f - c) / a0;
    b2 = b0;
    a1 = -2.0f * c / a0;
    a2 = (1.0f - alpha) / a0;
  }
  float Run(float x) {
    // Transposed direct form II.
    const float y = b0 * x + z1;
    // z1 takes the old z2, so it must be updated first. Both survive a coefficient change, which
    // lets sweeps run without restarting the filter.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// Phase counts cycles, 0 to 1. Each waveform call reads the current phase and then advances it, so
// use one waveform per oscillator and call it once per sample; the frequency may differ on each
// call.
struct Osc {
  float phase = 0;
  float Sine(float hz) {
    const float v = std::sin(kTwoPi * phase);
    Advance(hz);
    return v;
  }
  float Saw(float hz) {
    const float v = 2.0f * phase - 1.0f;
    Advance(hz);
    return v;
  }
  float Square(float hz) {
    const float v = phase < 0.5f ? 1.0f : -1.0f;
    Advance(hz);
    return v;
  }
  void Advance(float hz) {
    phase += hz / kSr;
    // floor brings back a phase of either sign: 1.3 becomes 0.3 and -0.2 becomes 0.8.
    if (phase >= 1.0f || phase < 0.0f) phase -= std::floor(phase);
  }
};

// A sine of fixed frequency by rotating a phasor: no sin() per sample for long tones.
struct Phasor {
  float re = 1, im = 0, cr, ci;
  explicit Phasor(float hz) : cr(std::cos(kTwoPi * hz / kSr)), ci(std::sin(kTwoPi * hz / kSr)) {}
  // Returns the imaginary part, so the tone starts at 0 like a sine. r holds the new real part
  // until im has used the old one.
  float Next() {
    const float v = im;
    const float r = re * cr - im * ci;
    im = re * ci + im * cr;
    re = r;
    return v;
  }
  // Rounding slowly changes the amplitude; pull it back now and then.
  void Renormalize() {
    const float m = 1.0f / std::sqrt(re * re + im * im);
    re *= m;
    im *= m;
  }
};

// Vowel formants (F1, F2, F3 in Hz) for voices.
struct Formants {
  Biquad f[3];
  float gain[3] = {1.0f, 0.6f, 0.3f};
  void Set(float f1, float f2, float f3, float q) {
    f[0].BandPass(f1, q);
    f[1].BandPass(f2, q);
    f[2].BandPass(f3, q);
  }
  float Run(float x) {
    return f[0].Run(x) * gain[0] + f[1].Run(x) * gain[1] + f[2].Run(x) * gain[2];
  }
};

// Working state of one render. Blocks add into out, and At clamps a time to 0..n(), so a layer
// that runs past the end is cut instead of writing out of bounds.
struct Ctx {
  Rng rng;
  std::vector<float> out;
  explicit Ctx(std::string_view name, float seconds)
      : rng(name), out(static_cast<size_t>(seconds * kSr), 0.0f) {}
  size_t n() const { return out.size(); }
  static float T(size_t i) { return static_cast<float>(i) / kSr; }
  size_t At(float seconds) const {
    return std::min(n(), static_cast<size_t>(std::max(0.0f, seconds) * kSr));
  }
};

float Decay(float t, float tau) {
  return t < 0 ? 0.0f : std::exp(-t / tau);
}
// Linear attack then exponential decay.
float Hit(float t, float attack, float tau) {
  // Callers delay a layer by passing t minus an offset, which is negative until the layer starts.
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}
// Smooth rise, hold, smooth fall over `len` seconds.
float Swell(float t, float rise, float fall, float len) {
  if (t < 0 || t > len) return 0;
  float a = 1;
  if (t < rise) a = 0.5f - 0.5f * std::cos(kPi * t / rise);
  // Where rise and fall overlap in a short sound, the lower of the two curves counts, so the level
  // still ends at 0.
  if (t > len - fall) a = std::min(a, 0.5f - 0.5f * std::cos(kPi * (len - t) / fall));
  return a;
}
// tanh keeps the output within -1..1; feeding it a larger signal adds more distortion, which the
// shouts and gunshots rely on.
float SoftClip(float x) {
  return std::tanh(x);
}

void Normalize(std::vector<float>& d, float peak) {
  float m = 0;
  for (float v : d) m = std::max(m, std::fabs(v));
  // A silent buffer has no peak to divide by and is left as it is.
  if (m < 1e-9f) return;
  const float g = peak / m;
  for (float& v : d) v *= g;
}

// Short fades at both ends so one-shots start and stop without a click.
void FadeEdges(std::vector<float>& d, float inSec, float outSec) {
  const size_t ni = std::min(d.size(), static_cast<size_t>(inSec * kSr));
  const size_t no = std::min(d.size(), static_cast<size_t>(outSec * kSr));
  for (size_t i = 0; i < ni; ++i) d[i] *= static_cast<float>(i) / static_cast<float>(ni);
  for (size_t i = 0; i < no; ++i)
    d[d.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(no);
}

// Folds the last `xfade` seconds into the start (equal-power), so the loop point is seamless.
void MakeLoop(std::vector<float>& d, float xfade) {
  // At most half the buffer is folded, so the blended head and the tail it takes from never
  // overlap.
  const size_t x = std::min(d.size() / 2, static_cast<size_t>(xfade * kSr));
  if (x == 0) return;
  const size_t keep = d.size() - x;
  for (size_t i = 0; i < x; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(x);
    // At i = 0 the sample is purely d[keep], the one that followed d[keep - 1], so the jump from
    // the new end to the start continues the original signal. The squares of the two weights sum
    // to 1, which holds the loudness of noise steady.
    d[i] = d[i] * std::sqrt(w) + d[keep + i] * std::sqrt(1.0f - w);
  }
  d.resize(keep);
}

// ---- building blocks shared by several presets ----

// A low thump at `at` seconds: a falling sine plus a little filtered noise.
void Thump(Ctx& c, float at, float hz, float tau, float gain, float noise = 0.3f) {
  Osc o;
  OnePole lp(900);
  // After seven tau the level is e^-7, under 0.1 percent, so stopping there leaves no step to
  // hear.
  const size_t s = c.At(at), e = c.At(at + tau * 7);
  for (size_t i = s; i < e; ++i) {
    const float t = Ctx::T(i - s);
    // The pitch starts 60 percent high and settles fast: 52 Hz begins at 83.2 Hz and is at about
    // 63.5 Hz after 20 ms.
    const float f = hz * (1.0f + 0.6f * Decay(t, 0.02f));
    // A noise gain of 0 still draws from rng, so it does not change the noise of later layers.
    c.out[i] += gain * Hit(t, 0.003f, tau) * (o.Sine(f) + noise * lp.Lp(c.rng.Bi()));
  }
}

// A short metallic tick: band-passed noise with a fast decay.
void Tick(Ctx& c, float at, float hz, float tau, float gain) {
  Biquad bp;
  bp.BandPass(hz, 6.0f);
  const size_t s = c.At(at), e = c.At(at + tau * 8);
  for (size_t i = s; i < e; ++i)
    c.out[i] += gain * Hit(Ctx::T(i - s), 0.0005f, tau) * bp.Run(c.rng.Bi()) * 4.0f;
}

// A voice: sawtooth with vibrato through vowel formants. `pitch(t)` gives Hz.
void Voice(Ctx& c, float at, float len, const std::function<float(float)>& pitch, float f1,
           float f2, float f3, float vibratoHz, float vibratoDepth, float breath, float gain) {
  // The saw is the buzzing source and low-passed noise its breath; both go through the formants,
  // so they take on the same vowel. The envelope spends the last 35 percent of len falling to 0.
  Osc src;
  Phasor vib(vibratoHz);
  Formants fm;
  fm.Set(f1, f2, f3, 5.0f);
  OnePole air(3000);
  const size_t s = c.At(at), e = c.At(at + len);
  for (size_t i = s; i < e; ++i) {
    const float t = Ctx::T(i - s);
    if (((i - s) & 1023) == 0) vib.Renormalize();
    const float p = pitch(t) * (1.0f + vibratoDepth * vib.Next());
    const float x = src.Saw(p) + breath * air.Lp(c.rng.Bi());
    c.out[i] += gain * Swell(t, 0.08f, len * 0.35f, len) * fm.Run(x);
  }
}

// Broadband noise band, its centre moved by `centre(t)`.
void NoiseBand(Ctx& c, float at, float len, const std::function<float(float)>& centre, float q,
               const std::function<float(float)>& amp) {
  Biquad bp;
  const size_t s = c.At(at), e = c.At(at + len);
  for (size_t i = s; i < e; ++i) {
    const float t = Ctx::T(i - s);
    // Retuning every 32 samples saves a sine and a cosine per sample. The test is relative to s,
    // so the filter is set before its first sample.
    if (((i - s) & 31) == 0) bp.BandPass(centre(t), q);
    c.out[i] += amp(t) * bp.Run(c.rng.Bi());
  }
}

// ---- presets ----

void Heartbeat(Ctx& c) {
  // Lub-dub at 66 beats a minute; the loop is one beat.
  Thump(c, 0.00f, 52, 0.07f, 1.0f, 0.15f);
  // At 66 beats a minute one beat lasts 60 / 66 = 0.909 s, hence 0.91 in the table; this second
  // thump is lower and softer.
  Thump(c, 0.26f, 44, 0.09f, 0.75f, 0.15f);
}

// v picks one of four variants and indexes both arrays unchecked, so it must be 0..3.
void Footstep(Ctx& c, int v) {
  const float cut[] = {1400, 1100, 1700, 1250};
  const float thud[] = {95, 80, 110, 88};
  OnePole lp(cut[v]);
  const size_t e = c.At(0.18f);
  for (size_t i = 0; i < e; ++i) {
    const float t = Ctx::T(i);
    c.out[i] += 0.8f * Hit(t, 0.004f, 0.035f) * lp.Lp(c.rng.Bi());
    // The grit of the floor: a second, later scuff.
    c.out[i] += 0.25f * Hit(t - 0.05f, 0.01f, 0.03f) * c.rng.Bi();
  }
  Thump(c, 0.0f, thud[v], 0.04f, 0.6f, 0.0f);
}

void DoorCreak(Ctx& c, int v) {
  // Stick-slip: a pulse train whose rate wanders, resonating in the wood.
  const float base = v == 0 ? 210.0f : 260.0f;
  Formants body;
  body.Set(base * 2.1f, base * 4.3f, base * 7.7f, 8.0f);
  float phase = 0, wander = 0;
  const float len = 1.1f;
  const size_t e = c.At(len);
  for (size_t i = 0; i < e; ++i) {
    const float t = Ctx::T(i);
    wander += 0.0005f * (c.rng.Bi() - wander * 0.02f);
    const float rate = base * (0.8f + 0.5f * std::sin(kTwoPi * 0.9f * t + v) + wander * 2.0f);
    // The 20 Hz floor keeps the phase moving forward however far wander drops.
    phase += std::max(20.0f, rate) / kSr;
    float pulse = 0;
    if (phase >= 1.0f) {
      // Subtracting 1 instead of clearing keeps the overshoot, so the average pulse rate stays
      // true.
      phase -= 1.0f;
      pulse = 1.0f;
    }
    c.out[i] += Swell(t, 0.15f, 0.3f, len) * body.Run(pulse * 3.0f + 0.02f * c.rng.Bi());
  }
  Tick(c, 0.0f, 2600, 0.006f, 0.5f);  // the latch
}

void DoorClose(Ctx& c, int v) {
  Tick(c, 0.0f, v == 0 ? 2400.0f : 2900.0f, 0.005f, 0.5f);
  Thump(c, 0.03f, v == 0 ? 68.0f : 76.0f, 0.12f, 1.0f, 0.6f);
  Tick(c, 0.09f, 1800, 0.01f, 0.3f);  // the latch settling
}

void DoorLocked(Ctx& c) {
  const float at[] = {0.0f, 0.11f, 0.21f, 0.29f};
  for (int k = 0; k < 4; ++k)
    Tick(c, at[k], 2200.0f + 400.0f * static_cast<float>(k % 2), 0.008f, 0.8f - 0.1f * k);
  Thump(c, 0.0f, 140, 0.03f, 0.3f);
}

void Drawer(Ctx& c) {
  NoiseBand(
      c, 0.0f, 0.6f, [](float t) { return 500.0f + 300.0f * t; }, 2.0f,
      [&](float t) {
        // The 23 Hz sine shakes the loudness between 0.2 and 1.0 of the envelope, which gives the
        // slide its rattle.
        return Swell(t, 0.05f, 0.15f, 0.6f) * (0.6f + 0.4f * std::sin(kTwoPi * 23.0f * t));
      });
  Thump(c, 0.6f, 120, 0.05f, 0.6f);
}

void Pickup(Ctx& c) {
  NoiseBand(
      c, 0.0f, 0.22f, [](float) { return 1500.0f; }, 1.5f,
      [](float t) { return Swell(t, 0.03f, 0.1f, 0.22f) * 0.8f; });
  Tick(c, 0.02f, 3200, 0.004f, 0.4f);
}

void Click(Ctx& c) {
  Osc o;
  const size_t e = c.n();
  for (size_t i = 0; i < e; ++i) {
    const float t = Ctx::T(i);
    c.out[i] +=
        Hit(t, 0.0005f, 0.008f) * o.Sine(1800) + 0.3f * Hit(t, 0.0002f, 0.002f) * c.rng.Bi();
  }
}

void Gong(Ctx& c) {
  // Inharmonic partials decaying at their own rates, each a pair beating slowly.
  const float f0 = 98.0f;
  const float ratio[] = {1.0f, 1.47f, 1.98f, 2.44f, 2.97f, 3.61f, 4.23f};
  const float tau[] = {2.6f, 1.9f, 1.6f, 1.1f, 0.9f, 0.6f, 0.45f};
  const float amp[] = {1.0f, 0.7f, 0.55f, 0.4f, 0.3f, 0.2f, 0.15f};
  for (int k = 0; k < 7; ++k) {
    // The twin is 0.3 percent sharp, so the pair beats at 0.29 Hz for the lowest partial (98 Hz)
    // and 1.24 Hz for the highest (414.5 Hz).
    Phasor a(f0 * ratio[k]), b(f0 * ratio[k] * 1.003f);
    const float attack = 0.004f + 0.01f * static_cast<float>(k);
    // Per-sample factor that shrinks env to 1/e after tau[k] seconds; it replaces an exp call per
    // sample.
    const float fall = std::exp(-1.0f / (tau[k] * kSr));
    float env = 1.0f;
    for (size_t i = 0; i < c.n(); ++i) {
      const float t = Ctx::T(i);
      float e = 1.0f;
      if (t < attack) {
        e = t / attack;
      } else {
        env *= fall;
        e = env;
      }
      if ((i & 1023) == 0) a.Renormalize(), b.Renormalize();
      c.out[i] += amp[k] * e * 0.5f * (a.Next() + b.Next());
    }
  }
  Thump(c, 0.0f, 60, 0.05f, 0.4f);
}

void Thunder(Ctx& c) {
  OnePole crackLp(5000), rumbleLp(180), slow(3);
  float brown = 0;
  for (size_t i = 0; i < c.n(); ++i) {
    const float t = Ctx::T(i);
    brown = std::clamp(brown + 0.05f * c.rng.Bi(), -1.0f, 1.0f);
    const float flutter = 0.5f + 0.5f * std::fabs(slow.Lp(c.rng.Bi() * 8.0f));
    const float crack = Hit(t, 0.002f, 0.12f) * crackLp.Lp(c.rng.Bi());
    // The rumble starts 50 ms after the crack, takes 0.25 s to build and far outlasts it: a decay
    // time of 1.3 s against 0.12 s.
    const float rumble = Hit(t - 0.05f, 0.25f, 1.3f) * flutter * rumbleLp.Lp(brown) * 6.0f;
    c.out[i] += 0.6f * crack + rumble;
  }
}

// The pitch glides for the first 60 percent of len, 0.96 s, then holds at the top. v must be 0..2,
// the size of both arrays.
void GhostView(Ctx& c, int v) {
  // The cry when she finds you: a thin voice gliding up into a shriek.
  const float start[] = {380, 450, 330};
  const float top[] = {980, 1250, 880};
  const float len = 1.6f;
  const float s0 = start[v], s1 = top[v];
  Voice(
      c, 0.0f, len, [=](float t) { return s0 + (s1 - s0) * std::min(1.0f, t / (len * 0.6f)); }, 800,
      1150, 2900, 6.0f, 0.03f, 0.35f, 1.0f);
  NoiseBand(
      c, 0.0f, len, [=](float t) { return 1800.0f + 1200.0f * t; }, 3.0f,
      [=](float t) { return 0.25f * Swell(t, 0.3f, 0.6f, len); });
}

// Each step of v adds 0.1 s and 90 Hz; the table's lengths grow alike and leave 0.1 s of silence
// after the voice.
void GhostAttack(Ctx& c, int v) {
  const float len = 0.9f + 0.1f * v;
  const float f0 = 520.0f + 90.0f * v;
  // The first factor shoots up within a quarter second while the second sinks slowly: variant 0
  // goes from 520 Hz to 877.5 Hz at 0.25 s.
  Voice(
      c, 0.0f, len,
      [=](float t) { return f0 * (1.0f + 0.8f * std::min(1.0f, t * 4.0f)) * (1.0f - 0.25f * t); },
      900, 1400, 3100, 11.0f, 0.05f, 0.8f, 1.0f);
  for (float& s : c.out) s = SoftClip(s * 3.0f);
}

void GhostAnnoyed(Ctx& c, int v) {
  const float len = 1.5f;
  const float f0 = v == 0 ? 190.0f : 230.0f;
  Voice(
      c, 0.0f, len, [=](float t) { return f0 * (1.0f - 0.35f * t / len); }, 500, 900, 2500, 4.0f,
      0.04f, 0.6f, 1.0f);
  // A sigh of breath under the moan.
  NoiseBand(
      c, 0.0f, len, [](float) { return 700.0f; }, 1.2f,
      [=](float t) { return 0.3f * Swell(t, 0.2f, 0.8f, len); });
}

void GhostWalk(Ctx& c) {
  // A slow, floating breath that swells once per step (2 s loop, four steps).
  const float len = static_cast<float>(c.n()) / kSr;
  // Both sines repeat within 2 s (0.5 Hz once, 2 Hz four times), so sweep and swell match up at
  // the loop point, and the swell keeps pace with the thumps.
  NoiseBand(
      c, 0.0f, len, [](float t) { return 380.0f + 120.0f * std::sin(kTwoPi * 0.5f * t); }, 2.5f,
      [](float t) { return 0.4f + 0.3f * std::sin(kTwoPi * 2.0f * t); });
  // Four steps fill the 2 s loop. The fifth, at 2.0 s, lies in the extra 0.25 s that MakeLoop
  // folds onto the start, where it blends with the first.
  for (int k = 0; k < 5; ++k) Thump(c, 0.5f * k, 70, 0.05f, 0.35f, 0.5f);
}

void GhostRun(Ctx& c) {
  const float len = static_cast<float>(c.n()) / kSr;
  NoiseBand(
      c, 0.0f, len, [](float t) { return 600.0f + 200.0f * std::sin(kTwoPi * 3.0f * t); }, 2.0f,
      [](float t) { return 0.45f + 0.35f * std::sin(kTwoPi * 3.0f * t); });
  for (int k = 0; k < 7; ++k) Thump(c, 0.2f * k, 80, 0.04f, 0.6f, 0.6f);
}

void GhostNoise(Ctx& c) {
  // The chase: a dissonant cluster that throbs, with hiss riding on it.
  const float f[] = {110.0f, 116.5f, 155.6f, 233.1f};
  Osc o[4], trem;
  Biquad hiss;
  hiss.BandPass(2500, 1.5f);
  for (size_t i = 0; i < c.n(); ++i) {
    const float t = Ctx::T(i);
    // Throbs between 0.2 and 1.0 four times a second, so sixteen times in the 4 s loop.
    const float tr = 0.6f + 0.4f * trem.Sine(4.0f);
    float v = 0;
    for (int k = 0; k < 4; ++k) v += o[k].Saw(f[k]) * (0.3f - 0.05f * k);
    c.out[i] +=
        tr * v * 0.5f + 0.25f * (0.5f + 0.5f * std::sin(kTwoPi * 0.5f * t)) * hiss.Run(c.rng.Bi());
  }
  Biquad lp;
  lp.LowPass(1400, 0.8f);
  for (float& s : c.out) s = lp.Run(s);
}

void ZombieIdle(Ctx& c) {
  // len includes the cross-fade, 3.45 s in all, so the second groan lasts 1.65 s and ends at 3.35
  // s; its last 0.15 s is folded under the start.
  const float len = static_cast<float>(c.n()) / kSr;
  // Two groans per loop, each a low voice sinking.
  Voice(
      c, 0.1f, 1.3f, [](float t) { return 88.0f - 10.0f * t; }, 420, 800, 2300, 3.0f, 0.05f, 0.7f,
      1.0f);
  Voice(
      c, 1.7f, len - 1.8f, [](float t) { return 80.0f + 6.0f * std::sin(t * 3.0f); }, 380, 700,
      2200, 2.5f, 0.05f, 0.7f, 0.8f);
}

void ZombieWalk(Ctx& c) {
  const float len = static_cast<float>(c.n()) / kSr;
  // Step, drag; step, drag.
  for (int k = 0; k < 3; ++k) {
    // The third step sits at 2.0 s, in the part folded into the start; its drag is cut off by the
    // end of the buffer.
    Thump(c, 1.0f * k, 75, 0.06f, 0.8f, 0.8f);
    NoiseBand(
        c, 1.0f * k + 0.12f, 0.5f, [](float t) { return 900.0f - 300.0f * t; }, 1.5f,
        [](float t) { return 0.5f * Swell(t, 0.05f, 0.3f, 0.5f); });
  }
  (void)len;
}

void ZombieShout(Ctx& c, float f0, float len) {
  // The pitch arcs up by half and back along a half sine: 120 Hz peaks at 180 Hz midway through
  // len.
  Voice(
      c, 0.0f, len,
      [=](float t) { return f0 * (1.0f + 0.5f * std::sin(kPi * std::min(1.0f, t / len))); }, 600,
      1000, 2500, 7.0f, 0.06f, 1.2f, 1.0f);
  for (float& s : c.out) s = SoftClip(s * 4.0f);
}

void ZombieHit(Ctx& c, int v) {
  const float f0 = v == 0 ? 150.0f : 175.0f;
  Voice(
      c, 0.0f, 0.45f, [=](float t) { return f0 * (1.3f - 0.8f * t); }, 650, 1100, 2600, 9.0f, 0.08f,
      1.0f, 1.0f);
  Thump(c, 0.0f, 90, 0.05f, 0.5f);
  for (float& s : c.out) s = SoftClip(s * 2.5f);
}

void ZombieDeath(Ctx& c) {
  Voice(
      c, 0.0f, 1.6f, [](float t) { return 140.0f * (1.0f - 0.45f * t / 1.6f); }, 550, 900, 2400,
      5.0f, 0.06f, 0.9f, 1.0f);
  // The thump's full seven tau would run to 2.7 s; the clip ends at 2.0 s, so the closing fade in
  // Synthesize brings it to silence.
  Thump(c, 1.65f, 60, 0.15f, 1.0f, 0.8f);  // the body hits the floor
}

void Gunshot(Ctx& c, int v) {
  OnePole crackLp(6000.0f - 1000.0f * v), tailLp(900);
  for (size_t i = 0; i < c.n(); ++i) {
    const float t = Ctx::T(i);
    // One noise sample feeds both filters, so crack and tail are two colourings of the same burst.
    const float n = c.rng.Bi();
    c.out[i] += 1.2f * Hit(t, 0.0005f, 0.025f) * crackLp.Lp(n) +
                0.6f * Hit(t - 0.01f, 0.02f, 0.35f) * tailLp.Lp(n) * 2.0f;
  }
  Thump(c, 0.0f, 55.0f + 8.0f * v, 0.12f, 1.0f, 0.2f);
  for (float& s : c.out) s = SoftClip(s * 1.5f);
}

void GunEmpty(Ctx& c) {
  Tick(c, 0.0f, 3500, 0.003f, 1.0f);
  Tick(c, 0.012f, 1900, 0.006f, 0.5f);
}

void GunReload(Ctx& c) {
  Tick(c, 0.0f, 2800, 0.006f, 0.8f);  // magazine out
  NoiseBand(
      c, 0.25f, 0.2f, [](float t) { return 2000.0f + 3000.0f * t; }, 2.0f,
      [](float t) { return 0.5f * Swell(t, 0.02f, 0.05f, 0.2f); });  // slide
  Tick(c, 0.45f, 2200, 0.008f, 0.9f);                                // magazine in
  Tick(c, 0.75f, 3100, 0.005f, 1.0f);                                // slide forward
  Thump(c, 0.75f, 180, 0.02f, 0.3f);
}

void WakeUp(Ctx& c, int v) {
  // A sharp inhale, then a shaky breath out.
  const float len = static_cast<float>(c.n()) / kSr;
  NoiseBand(
      c, 0.0f, 0.7f, [=](float t) { return 600.0f + 1400.0f * t + 200.0f * v; }, 2.5f,
      [](float t) { return Swell(t, 0.15f, 0.1f, 0.7f); });
  // Starts 0.2 s after the inhale ends and lasts 1.4 s of the 2.4 s clip, leaving 0.1 s at the
  // end. The 7 Hz sine makes it shake.
  NoiseBand(
      c, 0.9f, len - 1.0f, [](float t) { return 900.0f - 200.0f * t; }, 1.5f,
      [&](float t) {
        return 0.5f * Swell(t, 0.1f, 0.6f, len - 1.0f) *
               (0.7f + 0.3f * std::sin(kTwoPi * 7.0f * t));
      });
  Thump(c, 0.2f, 50, 0.08f, 0.5f, 0.1f);
  Thump(c, 0.46f, 44, 0.09f, 0.4f, 0.1f);
}

// Sines at the given pitches, each with a saw one octave below at 0.3 of the level, under one
// shared envelope. hz must hold count values; a tremHz of 0 turns the tremolo off.
void Chord(Ctx& c, const float* hz, int count, float attack, float tau, float tremHz) {
  std::vector<Phasor> sines;
  std::vector<Osc> saws(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) sines.emplace_back(hz[k]);
  // 1 Hz is just a valid value for the constructor; without tremolo Next is not called on this
  // phasor.
  Phasor trem(tremHz > 0 ? tremHz : 1.0f);
  const float fall = std::exp(-1.0f / (tau * kSr));
  float env = 1.0f;
  const float norm = 0.5f / static_cast<float>(count);
  for (size_t i = 0; i < c.n(); ++i) {
    const float t = Ctx::T(i);
    float e;
    if (t < attack) {
      e = t / attack;
    } else {
      env *= fall;
      e = env;
    }
    float v = 0;
    for (int k = 0; k < count; ++k) {
      v += sines[static_cast<size_t>(k)].Next() +
           0.3f * saws[static_cast<size_t>(k)].Saw(hz[k] * 0.5f);
    }
    if ((i & 1023) == 0) {
      for (Phasor& p : sines) p.Renormalize();
      trem.Renormalize();
    }
    const float tr = tremHz > 0 ? 0.7f + 0.3f * trem.Next() : 1.0f;
    c.out[i] += e * v * norm * tr;
  }
}

void Lose(Ctx& c) {
  // A low minor stab that trembles out.
  const float hz[] = {73.4f, 87.3f, 110.0f, 146.8f, 155.6f};
  Chord(c, hz, 5, 0.01f, 1.2f, 5.0f);
  Thump(c, 0.0f, 45, 0.3f, 0.8f, 0.4f);
}

void Losing(Ctx& c) {
  // Falling, detuned tones: consciousness slipping away.
  const float len = static_cast<float>(c.n()) / kSr;
  Osc a, b, c3;
  OnePole lp(1200);
  for (size_t i = 0; i < c.n(); ++i) {
    const float t = Ctx::T(i);
    // Drops one octave over the clip: 220 Hz at the start, 155.6 Hz halfway, 110 Hz at the end.
    const float f = 220.0f * std::pow(0.5f, t / len);
    c.out[i] += Swell(t, 0.1f, 1.0f, len) *
                lp.Lp(a.Saw(f) + b.Saw(f * 1.02f) + 0.5f * c3.Sine(f * 0.5f)) * 0.5f;
  }
}

void Win(Ctx& c) {
  const float hz[] = {220.0f, 277.2f, 329.6f, 440.0f, 554.4f};
  Chord(c, hz, 5, 0.8f, 1.6f, 0.0f);
}

void MusicDrone(Ctx& c) {
  // Detuned low fifths under a slowly opening filter; an 8 s loop.
  const float hz[] = {55.0f, 55.3f, 82.4f, 110.2f, 164.6f};
  Osc o[5];
  Phasor shimmer(880.0f);
  Biquad lp;
  float swell = 0;
  for (size_t i = 0; i < c.n(); ++i) {
    // Slow controls change every 64 samples. Their periods, 8 s and 4 s, fit the 8 s loop, so
    // filter and shimmer are in the same place when it wraps.
    if ((i & 63) == 0) {
      const float t = Ctx::T(i);
      lp.LowPass(300.0f + 250.0f * (0.5f + 0.5f * std::sin(kTwoPi * t / 8.0f)), 2.0f);
      swell = 0.05f * (0.5f + 0.5f * std::sin(kTwoPi * t / 4.0f));
      shimmer.Renormalize();
    }
    float v = 0;
    for (int k = 0; k < 5; ++k) v += o[k].Saw(hz[k]) * (k < 2 ? 0.35f : 0.2f);
    // The shimmer is added after the low-pass, whose cutoff of 300 to 550 Hz would weaken its 880
    // Hz.
    c.out[i] += lp.Run(v) + swell * shimmer.Next();
  }
}

void Ambience(Ctx& c) {
  // Wind through the corridors and the hum of the building.
  const float len = static_cast<float>(c.n()) / kSr;
  // The 3 s and 6 s sweeps fit the 6 s loop; the 0.7 Hz one does not, and the cross-fade covers
  // its mismatch.
  NoiseBand(
      c, 0.0f, len,
      [](float t) {
        return 350.0f + 200.0f * std::sin(kTwoPi * t / 3.0f) + 80.0f * std::sin(kTwoPi * t * 0.7f);
      },
      1.8f, [](float t) { return 0.6f + 0.3f * std::sin(kTwoPi * t / 6.0f); });
  Osc hum;
  for (size_t i = 0; i < c.n(); ++i) c.out[i] += 0.04f * hum.Sine(50.0f);
}

void PlayerHit(Ctx& c, int v) {
  const float f0 = 130.0f + 20.0f * v;
  Voice(
      c, 0.0f, 0.35f, [=](float t) { return f0 * (1.2f - 0.6f * t); }, 700, 1200, 2600, 8.0f, 0.05f,
      1.4f, 1.0f);
  for (float& s : c.out) s = SoftClip(s * 2.0f);
}

void PlayerDeath(Ctx& c) {
  Voice(
      c, 0.0f, 1.1f, [](float t) { return 150.0f * (1.0f - 0.4f * t); }, 600, 1000, 2500, 6.0f,
      0.05f, 1.2f, 1.0f);
}

void Knock(Ctx& c) {
  for (int k = 0; k < 3; ++k) {
    Thump(c, 0.22f * k, 130, 0.03f, 1.0f, 0.8f);
    Tick(c, 0.22f * k, 900, 0.01f, 0.3f);
  }
}

void Whisper(Ctx& c) {
  const float len = static_cast<float>(c.n()) / kSr;
  // Low-passed noise, made positive by fabs, serves as a loudness that flickers irregularly.
  OnePole slow(12);
  NoiseBand(
      c, 0.0f, len, [](float t) { return 3500.0f + 1500.0f * std::sin(kTwoPi * 1.3f * t); }, 3.0f,
      [&](float t) { return Swell(t, 0.2f, 0.4f, len) * std::fabs(slow.Lp(c.rng.Bi() * 10.0f)); });
}

void TubeBuzz(Ctx& c) {
  Osc o;
  Biquad bp;
  bp.BandPass(400, 1.0f);
  // 100 Hz fits the 1 s loop a whole number of times, so the wave is in phase where the ends
  // blend.
  for (size_t i = 0; i < c.n(); ++i) c.out[i] += bp.Run(o.Square(100.0f)) + 0.02f * c.rng.Bi();
}

void FireCrackle(Ctx& c) {
  OnePole roar(400);
  for (size_t i = 0; i < c.n(); ++i) c.out[i] += 0.3f * roar.Lp(c.rng.Bi());
  const float len = static_cast<float>(c.n()) / kSr;
  for (int k = 0; k < 24; ++k)
    Tick(c, c.rng.Uni() * len, 1500.0f + 2500.0f * c.rng.Uni(), 0.004f, 0.4f + 0.4f * c.rng.Uni());
}

// One row per sound. make adds to a zeroed buffer and need not care about its peak, since
// Synthesize scales the result.
struct Preset {
  const char* name;
  float seconds;  // loops get their cross-fade added on top
  bool loop;
  std::function<void(Ctx&)> make;
};

// Seconds rendered beyond a loop's length and then folded in: heartbeat renders 1.16 s and keeps
// 0.91 s.
constexpr float kLoopXfade = 0.25f;

const std::vector<Preset>& Table() {
  // Built once, on the first call, and never changed, which keeps the pointers from FindPreset
  // valid. The name also seeds the noise, so renaming a row changes the noise in its sound.
  static const std::vector<Preset> t = {
      {"heartbeat", 0.91f, true, Heartbeat},
      {"footstep1", 0.25f, false, [](Ctx& c) { Footstep(c, 0); }},
      {"footstep2", 0.25f, false, [](Ctx& c) { Footstep(c, 1); }},
      {"footstep3", 0.25f, false, [](Ctx& c) { Footstep(c, 2); }},
      {"footstep4", 0.25f, false, [](Ctx& c) { Footstep(c, 3); }},
      {"door_open", 1.2f, false, [](Ctx& c) { DoorCreak(c, 0); }},
      {"door_open2", 1.2f, false, [](Ctx& c) { DoorCreak(c, 1); }},
      {"door_close", 0.7f, false, [](Ctx& c) { DoorClose(c, 0); }},
      {"door_close2", 0.7f, false, [](Ctx& c) { DoorClose(c, 1); }},
      {"door_locked", 0.45f, false, [](Ctx& c) { DoorLocked(c); }},
      {"drawer", 0.9f, false, Drawer},
      {"pickup", 0.3f, false, Pickup},
      {"click", 0.06f, false, Click},
      {"gong", 4.0f, false, Gong},
      {"thunder", 4.0f, false, Thunder},
      {"ghost_view1", 1.7f, false, [](Ctx& c) { GhostView(c, 0); }},
      {"ghost_view2", 1.7f, false, [](Ctx& c) { GhostView(c, 1); }},
      {"ghost_view3", 1.7f, false, [](Ctx& c) { GhostView(c, 2); }},
      {"ghost_attack1", 1.0f, false, [](Ctx& c) { GhostAttack(c, 0); }},
      {"ghost_attack2", 1.1f, false, [](Ctx& c) { GhostAttack(c, 1); }},
      {"ghost_attack3", 1.2f, false, [](Ctx& c) { GhostAttack(c, 2); }},
      {"ghost_attack4", 1.3f, false, [](Ctx& c) { GhostAttack(c, 3); }},
      {"ghost_annoyed1", 1.6f, false, [](Ctx& c) { GhostAnnoyed(c, 0); }},
      {"ghost_annoyed2", 1.6f, false, [](Ctx& c) { GhostAnnoyed(c, 1); }},
      {"ghost_walk", 2.0f, true, GhostWalk},
      {"ghost_run", 1.2f, true, GhostRun},
      {"ghost_noise", 4.0f, true, GhostNoise},
      {"zombie_idle", 3.2f, true, ZombieIdle},
      {"zombie_walk", 2.0f, true, ZombieWalk},
      {"zombie_shout", 1.2f, false, [](Ctx& c) { ZombieShout(c, 120.0f, 1.1f); }},
      {"zombie_attack1", 0.8f, false, [](Ctx& c) { ZombieShout(c, 140.0f, 0.7f); }},
      {"zombie_attack2", 0.8f, false, [](Ctx& c) { ZombieShout(c, 160.0f, 0.6f); }},
      {"zombie_attack3", 0.9f, false, [](Ctx& c) { ZombieShout(c, 110.0f, 0.8f); }},
      {"zombie_hit1", 0.5f, false, [](Ctx& c) { ZombieHit(c, 0); }},
      {"zombie_hit2", 0.5f, false, [](Ctx& c) { ZombieHit(c, 1); }},
      {"zombie_death", 2.0f, false, ZombieDeath},
      {"gunshot1", 0.8f, false, [](Ctx& c) { Gunshot(c, 0); }},
      {"gunshot2", 0.8f, false, [](Ctx& c) { Gunshot(c, 1); }},
      {"gunshot3", 0.8f, false, [](Ctx& c) { Gunshot(c, 2); }},
      {"gun_empty", 0.08f, false, GunEmpty},
      {"gun_reload", 0.9f, false, GunReload},
      {"wakeup", 2.4f, false, [](Ctx& c) { WakeUp(c, 0); }},
      {"wakeup2", 2.4f, false, [](Ctx& c) { WakeUp(c, 1); }},
      {"lose", 3.0f, false, Lose},
      {"losing", 2.5f, false, Losing},
      {"win", 3.5f, false, Win},
      {"music_drone", 8.0f, true, MusicDrone},
      {"ambience", 6.0f, true, Ambience},
      {"player_hit1", 0.4f, false, [](Ctx& c) { PlayerHit(c, 0); }},
      {"player_hit2", 0.4f, false, [](Ctx& c) { PlayerHit(c, 1); }},
      {"player_hit3", 0.4f, false, [](Ctx& c) { PlayerHit(c, 2); }},
      {"player_death", 1.2f, false, PlayerDeath},
      {"knock", 0.7f, false, Knock},
      {"whisper", 1.8f, false, Whisper},
      {"tube_buzz", 1.0f, true, TubeBuzz},
      {"fire_crackle", 3.0f, true, FireCrackle},
  };
  return t;
}

const Preset* FindPreset(std::string_view name) {
  for (const Preset& p : Table()) {
    if (name == p.name) return &p;
  }
  return nullptr;
}

}  // namespace

const std::vector<std::string>& SoundPresets::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Preset& p : Table()) n.emplace_back(p.name);
    return n;
  }();
  return names;
}

bool SoundPresets::Has(std::string_view name) {
  return FindPreset(name) != nullptr;
}

bool SoundPresets::IsLoop(std::string_view name) {
  const Preset* p = FindPreset(name);
  return p && p->loop;
}

std::shared_ptr<const AudioClip> SoundPresets::Synthesize(std::string_view name) {
  const Preset* p = FindPreset(name);
  if (!p) return nullptr;
  Ctx c(name, p->loop ? p->seconds + kLoopXfade : p->seconds);
  p->make(c);
  if (p->loop) {
    // Loops are not faded: a fade at the ends would leave a dip at each pass.
    MakeLoop(c.out, kLoopXfade);
  } else {
    FadeEdges(c.out, 0.001f, 0.02f);
  }
  // Comes last, as the cross-fade can raise the peak and the fades can lower it.
  Normalize(c.out, 0.89f);
  auto clip = std::make_shared<AudioClip>(std::string(name), kSampleRate, 1, std::move(c.out));
  // Gives the clip the same string a scene file uses, so writing the field back reproduces it.
  clip->SetSource("preset:" + std::string(name));
  return clip;
}

}  // namespace hush
