#pragma once
// Picks one of three profiles for the post-processing volume on the same object.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class PostProcessProfile;
class PostProcessVolume;

class PostProcessVolumeSwitch : public Behaviour {
  HUSH_COMPONENT(PostProcessVolumeSwitch, Behaviour)
 public:
  static void Reflect(TypeBuilder<PostProcessVolumeSwitch>& t);

  /// The volume on this object.
  Ref<PostProcessVolume> PPVolume_;
  /// Profiles for 1, 2 and 3.
  Ref<PostProcessProfile> ProfileLow_, ProfileMedium_, ProfileHigh_;

  /// 1 low, 2 medium, 3 high; other numbers change nothing.
  void SetProfileNumber(int _num);

  void Awake() override;
};

}  // namespace hush
