#pragma once
// Applies a post-processing profile to the picture. The first enabled volume in the loaded
// scenes is used; without one the picture goes out unprocessed.

#include "platform/render/PostProcessProfile.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

class PostProcessVolume : public Behaviour {
  HUSH_COMPONENT(PostProcessVolume, Behaviour)
 public:
  /// The profile in use (a PostProcessProfile on some object); null: none.
  Ref<PostProcessProfile> sharedProfile;

  static void Reflect(TypeBuilder<PostProcessVolume>& t);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hush
