#include "platform/scene/TemplateRef.h"

#include "platform/scene/Engine.h"
#include "platform/scene/TemplateLibrary.h"

namespace hush {

bool FieldCodec<TemplateRef>::Read(TemplateRef& out, const json& v, ReadContext& ctx) {
  if (v.is_null()) {
    out = TemplateRef();
    return true;
  }
  if (!v.is_string())
    return ctx.Fail(std::string("expected a template name or null, got ") + JsonKind(v));
  std::string name = v.get<std::string>();
  if (name.empty()) {
    out = TemplateRef();
    return true;
  }
  std::string error;
  // Built once now, so a broken template stops the load instead of the first spawn.
  if (ctx.engine && !ctx.engine->templates().Check(name, error)) return ctx.Fail(error);
  out = TemplateRef(std::move(name));
  return true;
}

}  // namespace hush
