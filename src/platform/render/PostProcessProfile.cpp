/*
 * Publishes the profile's effect switches and strengths to reflection, each under the name of its
 * member.
 */
#include "platform/render/PostProcessProfile.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

// The strings are the names reflection knows the fields by, separate from the C++ members they
// point to. A setting added to the class needs its own line here too, or reflection does not see
// it.
void PostProcessProfile::Reflect(TypeBuilder<PostProcessProfile>& t) {
  t.Field("bloom", &PostProcessProfile::bloom)
      .Field("blur", &PostProcessProfile::blur)
      .Field("chromaticAberration", &PostProcessProfile::chromaticAberration)
      .Field("colorGrading", &PostProcessProfile::colorGrading)
      .Field("toneMapping", &PostProcessProfile::toneMapping)
      .Field("vignette", &PostProcessProfile::vignette)
      .Field("blurRadius", &PostProcessProfile::blurRadius)
      .Field("vignettePower", &PostProcessProfile::vignettePower)
      .Field("bloomThreshold", &PostProcessProfile::bloomThreshold)
      .Field("bloomIntensity", &PostProcessProfile::bloomIntensity)
      .Field("chromaticAberrationIntensity", &PostProcessProfile::chromaticAberrationIntensity)
      .Field("postExposure", &PostProcessProfile::postExposure)
      .Field("contrast", &PostProcessProfile::contrast)
      .Field("saturation", &PostProcessProfile::saturation)
      .Field("colorFilter", &PostProcessProfile::colorFilter);
}

}  // namespace hush
