/*
 * Dims or restores the light from one fresh integer draw per frame. Start clamps both settings
 * first, so Update needs no range checks.
 */
#include "lights/Flicker.h"

#include <algorithm>

#include "platform/base/Random.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Flicker::Reflect(TypeBuilder<Flicker>& t) {
  t.Field("minimumValue", &Flicker::minimumValue)
      .Field("flickerFrequency", &Flicker::flickerFrequency)
      .Field("randomValue", &Flicker::randomValue);
}

void Flicker::Start() {
  minimumValue = std::clamp(minimumValue, 0.0f, 1.0f);
  flickerFrequency = std::clamp(flickerFrequency, 0, 100);
}

void Flicker::Update() {
  ReadClock();
  randomValue = rng().Range(0, 100);
  // With 15, draws 0..15 burn full and 16..99 dim.
  ApplyFactor(flickerFrequency < randomValue ? minimumValue : 1.0f);
}

}  // namespace hush
