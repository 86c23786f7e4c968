/*
 * Converts a LightType to and from JSON: reading accepts a name or a number, writing gives the
 * lower-case name.
 */
#pragma once
// Scene-file form of a light type: "point", "spot" or "directional" (or 0, 1, 2).

#include "platform/reflect/Codec.h"
#include "platform/render/Light.h"

namespace hush {

template <>
struct FieldCodec<LightType> {
  static constexpr const char* kName = "light type";
  static bool Read(LightType& out, const json& v, ReadContext& ctx) {
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      // The comma operator assigns first and then yields true, whatever the enum's value. Only
      // these two spellings match, so "POINT" is an error.
      if (s == "point" || s == "Point") return out = LightType::Point, true;
      if (s == "spot" || s == "Spot") return out = LightType::Spot, true;
      if (s == "directional" || s == "Directional") return out = LightType::Directional, true;
      return ctx.Fail("unknown light type \"" + s + "\" (point, spot or directional)");
    }
    // Checks the range before the cast, so 3 is refused; 1.0 is not an integer to the JSON library
    // and is refused too. A failed read leaves `out` unchanged.
    if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 2) {
      out = static_cast<LightType>(v.get<int>());
      return true;
    }
    return ctx.Fail(std::string("expected \"point\", \"spot\" or \"directional\", got ") +
                    JsonKind(v));
  }
  static json Write(const LightType& v, WriteContext&) {
    return v == LightType::Spot ? "spot" : v == LightType::Directional ? "directional" : "point";
  }
  static void Copy(LightType& d, const LightType& s, CopyContext&) { d = s; }
};

}  // namespace hush
