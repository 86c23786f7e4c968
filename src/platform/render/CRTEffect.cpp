/*
 * Makes the strengths of the CRT effect readable, writable and copyable under their authored names
 * through the type builder.
 */
#include "platform/render/CRTEffect.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void CRTEffect::Reflect(TypeBuilder<CRTEffect>& t) {
  t.Field("distortion", &CRTEffect::distortion)
      .Field("scanlines", &CRTEffect::scanlines)
      .Field("noise", &CRTEffect::noise)
      .Field("colorBleed", &CRTEffect::colorBleed);
}

}  // namespace hush
