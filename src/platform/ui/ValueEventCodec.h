#pragma once
// Scene-file form of a ValueEvent: a list of bindings as for callback lists, where a binding
// may leave out "args" to receive the value. Include in the .cpp that reflects one.

#include "platform/reflect/Codec.h"
#include "platform/ui/ValueEvent.h"

namespace hush {

template <>
struct FieldCodec<ValueEvent> {
  static constexpr const char* kName = "value callback list";
  static bool Read(ValueEvent& out, const json& v, ReadContext& ctx);
  static json Write(const ValueEvent& v, WriteContext& ctx);
  static void Copy(ValueEvent& d, const ValueEvent& s, CopyContext& ctx);
};

}  // namespace hush
