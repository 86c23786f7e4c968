#pragma once
// A sign or panel whose lamps and glowing parts go on and off together: every half second a
// coin decides whether they are off (`ran` 1) or on (0) until the next half second. Needs no
// light of its own: it drives the emission of `Emissions` and the light below itself.

#include <vector>

#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;
class Light;
class MeshRenderer;

class Blinking_light : public Behaviour {
  HUSH_COMPONENT(Blinking_light, Behaviour)
 public:
  /// Objects whose first renderer (itself or below) glows white when on, black when off.
  std::vector<Ref<GameObject>> Emissions;
  /// Slots each filled with the first light at or below this object, set to 1 when on, 0 off.
  std::vector<Ref<Light>> lights;
  /// 1: off, 0: on; drawn every half second.
  int ran = 0;
  /// Seconds since the last draw.
  float counter = 0;

  static void Reflect(TypeBuilder<Blinking_light>& t);

  void Start() override;
  void Update() override;

 private:
  // Looked up once rather than walking the children every frame; looked up again when the
  // renderer or light found is gone.
  std::vector<Ref<MeshRenderer>> renderers_;
  Ref<Light> firstLight_;
};

}  // namespace hush
