#pragma once
// A post-processing profile: six effect switches, the blur radius and the vignette power,
// plus the strengths of the effects. Lives on a scene object (often the settings object) and
// is shared by reference: volumes use it, the game edits it while it is in use.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

class PostProcessProfile : public Component {
  HUSH_COMPONENT(PostProcessProfile, Component)
 public:
  bool bloom = false;
  bool blur = false;
  bool chromaticAberration = false;
  bool colorGrading = false;
  bool toneMapping = false;
  bool vignette = false;
  /// Blur radius as a fraction of the screen width (0.0035 is a strong blur); limit: >= 0.
  float blurRadius = 0.0f;
  /// Darkening towards the corners, 0 (none) .. 1 (strong).
  float vignettePower = 0.3f;
  /// Brightness above which bloom glows, and how much it adds.
  float bloomThreshold = 0.8f;
  float bloomIntensity = 0.6f;
  /// Colour fringe at the edges, 0..1.
  float chromaticAberrationIntensity = 0.3f;
  /// Colour grading: exposure in stops, contrast and saturation (1 = unchanged), tint.
  float postExposure = 0.0f;
  float contrast = 1.1f;
  float saturation = 0.85f;
  Color colorFilter{1, 1, 1, 1};

  static void Reflect(TypeBuilder<PostProcessProfile>& t);
};

}  // namespace hush
