/*
 * Throws a face object at the main camera for a moment and then puts it back. Sting records the
 * rest pose and the start time, LateUpdate places the face from the time elapsed, and End restores
 * the pose on time-out, on a lost face or camera, or on disabling.
 */
#include "enemies/CatchSting.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace hush {

void CatchSting::Reflect(TypeBuilder<CatchSting>& t) {
  t.Field("face", &CatchSting::face)
      .Field("flash", &CatchSting::flash)
      .Field("distance", &CatchSting::distance)
      .Field("approach", &CatchSting::approach)
      .Field("hold", &CatchSting::hold)
      .Field("flashTime", &CatchSting::flashTime)
      .Field("shake", &CatchSting::shake)
      .State("stinging", [](const CatchSting& s) { return s.stinging_; });
  t.Method("Sting", &CatchSting::Sting);
}

void CatchSting::Sting() {
  GameObject* f = face.get();
  const Camera* cam = engine().System<RenderSystem>().mainCamera();
  if (!f || !cam) return;
  // A sting restarted while running keeps the first rest pose; saving the pose again would record
  // the face in front of the camera and leave it there afterwards.
  if (!stinging_) {
    restPosition_ = f->transform().localPosition();
    restRotation_ = f->transform().localRotation();
  }
  stinging_ = true;
  started_ = engine().clock().time();
  // At least `distance`, so a face that starts nearer than that does not back away.
  from_ = std::max(glm::distance(f->transform().position(), cam->transform().position()), distance);
  if (GameObject* l = flash.get()) l->SetActive(true);
}

// After the animation step, which poses the head afresh each frame.
void CatchSting::LateUpdate() {
  if (!stinging_) return;
  GameObject* f = face.get();
  const Camera* cam = engine().System<RenderSystem>().mainCamera();
  const auto t = static_cast<float>(engine().clock().time() - started_);
  if (!f || !cam || t > approach + hold) {
    End();
    return;
  }
  if (GameObject* l = flash.get(); l && t > flashTime) l->SetActive(false);
  const Transform& eye = cam->transform();
  // The floor avoids a division by zero when `approach` is 0.
  const float k = std::clamp(t / std::max(approach, 1e-3f), 0.0f, 1.0f);
  // Eases in and out: from 2 m to 0.45 m, half of `approach` gives k = 0.5 and d = 1.225 m.
  const float d = glm::mix(from_, distance, k * k * (3.0f - 2.0f * k));
  // A tremble of its own: drawing from the game's random numbers would change her later choices.
  const Vec3 tremble(shake * std::sin(t * 97.0f), shake * std::cos(t * 71.0f), 0.0f);
  const Vec3 at = eye.position() + eye.forward() * d + eye.rotation() * tremble;
  // Her face (+z) towards the eye, a little tilted.
  const Quat look = LookRotation(-eye.forward(), eye.up()) *
                    glm::angleAxis(glm::radians(12.0f * (1.0f - k) + 6.0f), Vec3(0, 0, 1));
  f->transform().SetPositionAndRotation(at, look);
}

void CatchSting::OnDisable() {
  End();
}

void CatchSting::End() {
  // Without a running sting there is no saved pose to restore, so OnDisable must not move the
  // face.
  if (!stinging_) return;
  stinging_ = false;
  if (GameObject* f = face.get()) {
    f->transform().SetLocalPosition(restPosition_);
    f->transform().SetLocalRotation(restRotation_);
  }
  if (GameObject* l = flash.get()) l->SetActive(false);
}

}  // namespace hush
