#include "events/RandomSFX.h"

#include <algorithm>
#include <limits>

#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

namespace {
constexpr int kVariants = 6;
}

void RandomSFX::Reflect(TypeBuilder<RandomSFX>& t) {
  t.Field("_SFX1", &RandomSFX::SFX1_)
      .Field("_SFX2", &RandomSFX::SFX2_)
      .Field("_SFX3", &RandomSFX::SFX3_)
      .Field("_SFX4", &RandomSFX::SFX4_)
      .Field("_SFX5", &RandomSFX::SFX5_)
      .Field("_SFX6", &RandomSFX::SFX6_)
      .Field("minSec", &RandomSFX::minSec)
      .Field("maxSec", &RandomSFX::maxSec)
      .Field("lastIndex", &RandomSFX::lastIndex);
}

const ClipRef& RandomSFX::Clip(int i) const {
  const ClipRef* clips[kVariants] = {&SFX1_, &SFX2_, &SFX3_, &SFX4_, &SFX5_, &SFX6_};
  return *clips[i];
}

void RandomSFX::Start() {
  audio_ = GetComponent<AudioSource>();
  if (!audio_) {
    log::Warning("Audio Source missing from RandomSFX ({})", gameObject().path());
    return;
  }
  // The draw takes maxSec + 1: the top of int is held one below (a pause of 68 years either way).
  minSec = std::min(minSec, std::numeric_limits<int>::max() - 1);
  maxSec = std::min(maxSec, std::numeric_limits<int>::max() - 1);
  if (maxSec < minSec) {
    log::Warning("RandomSFX on {}: maxSec {} is below minSec {}; waiting minSec",
                 gameObject().path(), maxSec, minSec);
    maxSec = minSec;
  }
  StartRoutine(Play());
}

Routine RandomSFX::Play() {
  Random& rng = engine().random();
  for (;;) {
    // Range leaves out its upper bound, so the + 1 lets maxSec itself come up.
    co_await Wait(static_cast<float>(rng.Range(minSec, maxSec + 1)));
    int i = rng.Range(0, kVariants);
    // A variant never follows itself.
    while (i == lastIndex) i = rng.Range(0, kVariants);
    // Recorded before the clip is checked, so an empty slot cannot come up twice in a row either.
    lastIndex = i;
    AudioSource* src = audio_.get();
    if (!src) co_return;
    if (const ClipRef& clip = Clip(i)) src->PlayOneShot(clip);
    // Checked from the next frame on: an empty slot starts the next pause one frame later.
    co_await WaitUntil([this] { return !audio_ || !audio_->isPlaying(); });
  }
}

}  // namespace hush
