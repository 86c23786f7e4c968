#pragma once
// Scene-file form of a key code: its name ("Space", "JoystickButton0") or its number.
// Include in the .cpp that reflects a KeyCode field.

#include "platform/input/KeyCode.h"
#include "platform/reflect/Codec.h"

namespace hush {

template <>
struct FieldCodec<KeyCode> {
  static constexpr const char* kName = "key code";
  static bool Read(KeyCode& out, const json& v, ReadContext& ctx) {
    if (v.is_string()) {
      if (KeyCodeFromName(v.get<std::string>(), out)) return true;
      return ctx.Fail("unknown key code \"" + v.get<std::string>() + "\"");
    }
    if (v.is_null()) {
      out = KeyCode::None;
      return true;
    }
    if (v.is_number_integer()) {
      const int64_t i = v.get<int64_t>();
      if (i == 0 || (i > 0 && i < kKeyCodeCount && !KeyCodeName(static_cast<KeyCode>(i)).empty())) {
        out = static_cast<KeyCode>(i);
        return true;
      }
      return ctx.Fail("no key has the code " + std::to_string(i));
    }
    return ctx.Fail(std::string("expected a key name or code, got ") + JsonKind(v));
  }
  static json Write(const KeyCode& v, WriteContext&) { return std::string(KeyCodeName(v)); }
  static void Copy(KeyCode& d, const KeyCode& s, CopyContext&) { d = s; }
};

}  // namespace hush
