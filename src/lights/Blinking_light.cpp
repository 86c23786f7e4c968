/*
 * Draws on or off at intervals and applies the same draw to a set of renderers and one light.
 * Start caches what it finds; Update writes the state every frame and looks up again whatever is
 * missing. Index i means the same object in Emissions and renderers_.
 */
#include "lights/Blinking_light.h"

#include <algorithm>

#include "platform/base/Random.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

void Blinking_light::Reflect(TypeBuilder<Blinking_light>& t) {
  t.Field("Emissions", &Blinking_light::Emissions)
      .Field("lights", &Blinking_light::lights)
      .Field("ran", &Blinking_light::ran)
      .Field("counter", &Blinking_light::counter);
}

void Blinking_light::Start() {
  renderers_.resize(Emissions.size());
  for (size_t i = 0; i < Emissions.size(); ++i) {
    if (GameObject* o = Emissions[i].get())
      renderers_[i] = o->GetComponentInChildren<MeshRenderer>();
  }
  firstLight_ = GetComponentInChildren<Light>();
}

void Blinking_light::Update() {
  counter += engine().clock().deltaTime();
  if (counter > 0.5f) {
    ran = engine().random().Range(0, 2);
    // The excess is dropped: a draw at 0.52 s starts the next count from 0, not 0.02.
    counter = 0;
  }
  const bool off = ran == 1;
  const Color emission = off ? Color(0, 0, 0, 1) : Color(1, 1, 1, 1);
  // Guards against Emissions having changed size since Start.
  const size_t n = std::min(Emissions.size(), renderers_.size());
  for (size_t i = 0; i < n; ++i) {
    MeshRenderer* r = renderers_[i].get();
    if (!r) {
      GameObject* o = Emissions[i].get();
      if (!o) continue;
      r = o->GetComponentInChildren<MeshRenderer>();
      if (!r) continue;
      renderers_[i] = r;
    }
    r->SetColor("_EmissionColor", emission);
  }
  // With no slots the light is left alone; otherwise each slot is overwritten with the same light.
  if (lights.empty()) return;
  Light* light = firstLight_.get();
  if (!light) {
    light = GetComponentInChildren<Light>();
    firstLight_ = light;
  }
  for (Ref<Light>& slot : lights) {
    slot = light;
    if (light) light->intensity = off ? 0.0f : 1.0f;
  }
}

}  // namespace hush
