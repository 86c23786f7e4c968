#pragma once
// Post-processing for the player (on the settings object): the profile for the graphics
// level, the blur of death and respawn (graphics level 2 and above), and the vignette while
// an object is held up for viewing. Five authored template profiles; their six effect switches
// are copied into the live profile that the renderer uses.

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/PostProcessingRole.h"
#include "roles/VignetteRole.h"

namespace hush {

class PostProcessProfile;

class MobilePostProcessing : public Behaviour, public PostProcessingRole, public VignetteRole {
  HUSH_COMPONENT(MobilePostProcessing, Behaviour)
 public:
  static void Reflect(TypeBuilder<MobilePostProcessing>& t);

  /// The live profile the renderer uses.
  Ref<PostProcessProfile> UseProfile_;
  /// Templates for profile numbers 0 (lowest) to 4 (ultra).
  Ref<PostProcessProfile> ProfileLowest_, ProfileLow_, ProfileMedium_, ProfileHigh_, ProfileUltra_;
  /// The number last chosen.
  int activeProfile_ = 0;
  /// The running blur fade.
  RoutineHandle FadeBlurRoutine;

  // PostProcessingRole.
  void SetProfileNumber(int _num) override;
  void BlurOn() override;
  void BlurOff() override;
  // VignetteRole.
  void SetVignette(float power) override;

 private:
  Routine FadeBlur(float target, float timeConstant);
};

}  // namespace hush
