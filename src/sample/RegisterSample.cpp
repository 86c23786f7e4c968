/*
 * Adds the sandbox walker and the one-shot player trigger to the given type registry.
 */
#include "sample/RegisterSample.h"

#include "platform/reflect/TypeRegistry.h"
#include "sample/SamplePlayerTrigger.h"
#include "sample/SandboxWalker.h"

namespace hush {

void RegisterSampleTypes(TypeRegistry& r) {
  r.Register<SandboxWalker>();
  r.Register<SamplePlayerTrigger>();
}

}  // namespace hush
