/*
 * Copies the template chosen by number into the live profile and fades the live blur radius over
 * several frames. SetProfileNumber stores the number that BlurOn and BlurOff check, so below level
 * 2 neither starts a fade. FadeBlurRoutine holds the running fade, and a new one replaces it.
 */
#include "player/MobilePostProcessing.h"

#include <cmath>

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/scene/Engine.h"

namespace hush {

void MobilePostProcessing::Reflect(TypeBuilder<MobilePostProcessing>& t) {
  t.Field("_UseProfile", &MobilePostProcessing::UseProfile_)
      .Field("_ProfileLowest", &MobilePostProcessing::ProfileLowest_)
      .Field("_ProfileLow", &MobilePostProcessing::ProfileLow_)
      .Field("_ProfileMedium", &MobilePostProcessing::ProfileMedium_)
      .Field("_ProfileHigh", &MobilePostProcessing::ProfileHigh_)
      .Field("_ProfileUltra", &MobilePostProcessing::ProfileUltra_)
      .Field("_activeProfile", &MobilePostProcessing::activeProfile_)
      .Plays<PostProcessingRole>()
      .Plays<VignetteRole>();
  t.Method("SetProfileNumber", &MobilePostProcessing::SetProfileNumber)
      .Method("BlurOn", &MobilePostProcessing::BlurOn)
      .Method("BlurOff", &MobilePostProcessing::BlurOff)
      .Method("SetVignette", &MobilePostProcessing::SetVignette);
}

void MobilePostProcessing::SetProfileNumber(int _num) {
  // Stored before the range check and even when a template is missing, so the blur gate follows
  // the number asked for, not the copy.
  activeProfile_ = _num;
  const Ref<PostProcessProfile>* templates[] = {&ProfileLowest_, &ProfileLow_, &ProfileMedium_,
                                                &ProfileHigh_, &ProfileUltra_};
  if (_num < 0 || _num > 4) return;
  const PostProcessProfile* from = templates[_num]->get();
  PostProcessProfile* live = UseProfile_.get();
  if (!from || !live) return;
  live->bloom = from->bloom;
  live->blur = from->blur;
  live->chromaticAberration = from->chromaticAberration;
  live->colorGrading = from->colorGrading;
  live->toneMapping = from->toneMapping;
  live->vignette = from->vignette;
}

void MobilePostProcessing::BlurOn() {
  if (activeProfile_ < 2) return;
  // Two fades at once would both write blurRadius and pull it toward different targets.
  FadeBlurRoutine.Stop();
  FadeBlurRoutine = StartRoutine(FadeBlur(0.0035f, 5.0f));
}

void MobilePostProcessing::BlurOff() {
  if (activeProfile_ < 2) return;
  FadeBlurRoutine.Stop();
  FadeBlurRoutine = StartRoutine(FadeBlur(0.0f, 8.0f));
}

void MobilePostProcessing::SetVignette(float power) {
  if (PostProcessProfile* live = UseProfile_.get()) live->vignettePower = power;
}

Routine MobilePostProcessing::FadeBlur(float target, float timeConstant) {
  PostProcessProfile* live = UseProfile_.get();
  if (!live) co_return;
  // The switch goes on before the radius grows; on the way out it goes off once the radius has
  // reached 0.
  if (target > 0) live->blur = true;
  float b = live->blurRadius;
  float t = 0;
  for (;;) {
    // Each step starts from the value reached, so the radius closes in faster and faster.
    b = b + (target - b) * t;
    live->blurRadius = b;
    if (std::fabs(b - target) <= 0.00001f) {
      live->blurRadius = target;
      if (target == 0) live->blur = false;
      co_return;
    }
    co_await NextFrame();
    // The live profile is a scene object's component; it may be gone a frame later.
    live = UseProfile_.get();
    if (!live) co_return;
    // t is the share of the remaining gap closed per frame. At 60 frames a second and a constant
    // of 5 it grows by 1/300 a frame, and a fade from 0 to 0.0035 arrives after about one second.
    t += engine().clock().deltaTime() / timeConstant;
    if (t >= 1) {
      co_await NextFrame();
      co_return;
    }
  }
}

}  // namespace hush
