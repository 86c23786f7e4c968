#pragma once
// A field that names a content template (content/templates/<name>.json), for components that
// spawn copies at run time: engine.Instantiate(ref, ...). Authored as the template's name (or
// null for none); a name that does not build is a load error naming the file, object and field.

#include <string>
#include <utility>

#include "platform/reflect/Codec.h"

namespace hush {

struct TemplateRef {
  /// The template's name ("icon", "pieces/corridor"); empty for none.
  std::string name;

  TemplateRef() = default;
  explicit TemplateRef(std::string n) : name(std::move(n)) {}
  bool empty() const { return name.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

template <>
struct FieldCodec<TemplateRef> {
  static constexpr const char* kName = "template";
  static bool Read(TemplateRef& out, const json& v, ReadContext& ctx);
  static json Write(const TemplateRef& v, WriteContext&) {
    return v.empty() ? json(nullptr) : json(v.name);
  }
  static void Copy(TemplateRef& d, const TemplateRef& s, CopyContext&) { d = s; }
};

}  // namespace hush
