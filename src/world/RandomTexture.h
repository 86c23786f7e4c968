#pragma once
// Picks one of up to four textures at random for a renderer's material at start.

#include <string>
#include <vector>

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class MeshRenderer;

class RandomTexture : public Behaviour {
  HUSH_COMPONENT(RandomTexture, Behaviour)
 public:
  static void Reflect(TypeBuilder<RandomTexture>& t);

  /// Picture names ("generated:NAME" or a PNG path); empty ones are left out.
  std::string Texture1_, Texture2_, Texture3_, Texture4_;
  /// The renderers whose material takes the texture: every renderer at and below this
  /// object (a level's materials are per renderer, so "the material" is all that share it).
  Ref<GameObject> TargetMaterial_;
  /// The textures present, in order.
  std::vector<std::string> TexList_;

  /// Sets one texture of the list, chosen uniformly.
  void SetRandomTexture();

  void Start() override;
};

}  // namespace hush
