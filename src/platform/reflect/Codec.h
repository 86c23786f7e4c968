#pragma once
// How one C++ field type reads from a scene value, writes to a dump and copies in
// Instantiate. Modules add specialisations for their own value types (sound clips, ...).

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/reflect/CallbackList.h"
#include "platform/reflect/Context.h"
#include "platform/reflect/Role.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Object.h"

namespace hush {

using json = nlohmann::json;

template <typename T, typename Enable = void>
struct FieldCodec;  // no default: an unsupported field type fails to compile

/// Name of a JSON value's kind for error messages.
const char* JsonKind(const json& v);
/// Path written into a dump for an object, "/A/B".
std::string DumpPath(const GameObject* o);
/// Reads a method argument of `kind` from `v`.
bool ReadMethodArg(ArgKind kind, const json& v, MethodArg& out, ReadContext& ctx);
json WriteMethodArg(const MethodArg& a, WriteContext& ctx);
/// Reads "Type.Method" and its arguments into a binding (target resolved later).
bool ReadBinding(const json& v, Binding& out, ReadContext& ctx);
json WriteBinding(const Binding& b, WriteContext& ctx);
/// Queues a reference read from `v` ({"ref": path, "component": type} or null).
bool ReadRef(const json& v, const TypeInfo* want, void* target, std::function<void(Object*)> assign,
             ReadContext& ctx);
json WriteRef(const Object* o, WriteContext& ctx);
/// Queues a reference to a component that plays `role` ({"ref": path, "component": type});
/// the named type must play it.
bool ReadRoleRef(const json& v, RoleKey role, const char* roleName, void* target,
                 std::function<void(Object*)> assign, ReadContext& ctx);

template <>
struct FieldCodec<bool> {
  static constexpr const char* kName = "bool";
  static bool Read(bool& out, const json& v, ReadContext& ctx) {
    if (!v.is_boolean()) return ctx.Fail(std::string("expected a bool, got ") + JsonKind(v));
    out = v.get<bool>();
    return true;
  }
  static json Write(const bool& v, WriteContext&) { return v; }
  static void Copy(bool& d, const bool& s, CopyContext&) { d = s; }
};

/// "N is out of range for TYPE (RANGE)".
std::string OutOfRange(const json& v, const char* typeName, const std::string& range);

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr const char* kName = "int";
  /// Whole numbers only, and only those the field can hold: a value out of range is refused,
  /// never wrapped (4294967297 does not become 1).
  static bool Read(T& out, const json& v, ReadContext& ctx) {
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    const auto range = [] { return std::to_string(lo) + ".." + std::to_string(hi); };
    if (v.is_number_unsigned()) {
      const uint64_t u = v.get<uint64_t>();
      if (!std::in_range<T>(u)) return ctx.Fail(OutOfRange(v, IntName(), range()));
      out = static_cast<T>(u);
      return true;
    }
    if (v.is_number_integer()) {
      const int64_t i = v.get<int64_t>();
      if (!std::in_range<T>(i)) return ctx.Fail(OutOfRange(v, IntName(), range()));
      out = static_cast<T>(i);
      return true;
    }
    if (v.is_number_float()) {
      const double d = v.get<double>();
      if (d != std::floor(d)) return ctx.Fail("expected an integer, got " + v.dump());
      // Compared as doubles before any conversion: casting an out-of-range double is undefined.
      // hi + 1 is exact in a double (a power of two), where hi itself may round up to it.
      if (!(d >= static_cast<double>(lo) && d < static_cast<double>(hi) + 1.0)) {
        return ctx.Fail(OutOfRange(v, IntName(), range()));
      }
      out = static_cast<T>(d);
      return true;
    }
    return ctx.Fail(std::string("expected an integer, got ") + JsonKind(v));
  }
  static json Write(const T& v, WriteContext&) { return v; }
  static void Copy(T& d, const T& s, CopyContext&) { d = s; }

 private:
  static const char* IntName() {
    if constexpr (std::is_signed_v<T>) {
      return sizeof(T) == 1   ? "an 8-bit int"
             : sizeof(T) == 2 ? "a 16-bit int"
             : sizeof(T) == 4 ? "an int"
                              : "a 64-bit int";
    } else {
      return sizeof(T) == 1   ? "an 8-bit unsigned int"
             : sizeof(T) == 2 ? "a 16-bit unsigned int"
             : sizeof(T) == 4 ? "an unsigned int"
                              : "a 64-bit unsigned int";
    }
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr const char* kName = "float";
  /// Any number the type can hold; one beyond it (1e39 for a float) is refused, not made infinite.
  static bool Read(T& out, const json& v, ReadContext& ctx) {
    if (!v.is_number()) return ctx.Fail(std::string("expected a number, got ") + JsonKind(v));
    const double d = v.get<double>();
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (!(d >= -hi && d <= hi)) return ctx.Fail(OutOfRange(v, "a float", "about -3.4e38..3.4e38"));
    out = static_cast<T>(d);
    return true;
  }
  static json Write(const T& v, WriteContext&) { return v; }
  static void Copy(T& d, const T& s, CopyContext&) { d = s; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static constexpr const char* kName = "int";
  static bool Read(T& out, const json& v, ReadContext& ctx) {
    std::underlying_type_t<T> raw{};
    if (!FieldCodec<std::underlying_type_t<T>>::Read(raw, v, ctx)) return false;
    out = static_cast<T>(raw);
    return true;
  }
  static json Write(const T& v, WriteContext&) { return static_cast<int64_t>(v); }
  static void Copy(T& d, const T& s, CopyContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static constexpr const char* kName = "string";
  static bool Read(std::string& out, const json& v, ReadContext& ctx) {
    if (!v.is_string()) return ctx.Fail(std::string("expected a string, got ") + JsonKind(v));
    out = v.get<std::string>();
    return true;
  }
  static json Write(const std::string& v, WriteContext&) { return v; }
  static void Copy(std::string& d, const std::string& s, CopyContext&) { d = s; }
};

/// Reads [x, y, ...] of exactly N numbers.
bool ReadFloats(const json& v, float* out, int n, ReadContext& ctx);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static constexpr const char* kName = N == 2 ? "vector2" : N == 3 ? "vector3" : "vector4";
  static bool Read(V& out, const json& v, ReadContext& ctx) {
    return ReadFloats(v, &out[0], N, ctx);
  }
  static json Write(const V& v, WriteContext&) {
    json a = json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static void Copy(V& d, const V& s, CopyContext&) { d = s; }
};

/// A rotation: [x, y, z] Euler degrees or [x, y, z, w]; written as Euler degrees.
template <>
struct FieldCodec<Quat> {
  static constexpr const char* kName = "rotation";
  static bool Read(Quat& out, const json& v, ReadContext& ctx);
  static json Write(const Quat& v, WriteContext&);
  static void Copy(Quat& d, const Quat& s, CopyContext&) { d = s; }
};

template <typename T>
struct FieldCodec<Ref<T>> {
  static constexpr const char* kName = "reference";
  static bool Read(Ref<T>& out, const json& v, ReadContext& ctx) {
    const TypeInfo* want = nullptr;
    if constexpr (!std::is_same_v<T, GameObject>) want = &TypeOf<T>();
    out.Reset();
    return ReadRef(
        v, want, &out, [&out](Object* o) { out.Reset(static_cast<T*>(o)); }, ctx);
  }
  static json Write(const Ref<T>& v, WriteContext& ctx) { return WriteRef(v.get(), ctx); }
  static void Copy(Ref<T>& d, const Ref<T>& s, CopyContext& ctx) {
    T* src = s.get();
    d.Reset(src ? static_cast<T*>(ctx.Map(src)) : nullptr);
  }
};

template <typename R>
struct FieldCodec<RoleRef<R>> {
  static constexpr const char* kName = "role reference";
  static bool Read(RoleRef<R>& out, const json& v, ReadContext& ctx) {
    out.Reset();
    return ReadRoleRef(
        v, RoleKeyOf<R>(), R::kRoleName, &out,
        [&out](Object* o) { out = RoleRef<R>::Of(static_cast<Component*>(o)); }, ctx);
  }
  static json Write(const RoleRef<R>& v, WriteContext& ctx) { return WriteRef(v.component(), ctx); }
  static void Copy(RoleRef<R>& d, const RoleRef<R>& s, CopyContext& ctx) {
    Component* src = s.component();
    d = RoleRef<R>::Of(src ? static_cast<Component*>(ctx.Map(src)) : nullptr);
  }
};

template <typename E>
struct FieldCodec<std::vector<E>> {
  static constexpr const char* kName = "list";
  static bool Read(std::vector<E>& out, const json& v, ReadContext& ctx) {
    if (!v.is_array()) return ctx.Fail(std::string("expected a list, got ") + JsonKind(v));
    if (!out.empty()) ctx.ForgetFixupsIn(out.data(), out.data() + out.size());
    out.clear();
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      if (!FieldCodec<E>::Read(out[i], v[i], ctx)) {
        ctx.error = "item " + std::to_string(i) + ": " + ctx.error;
        return false;
      }
    }
    return true;
  }
  static json Write(const std::vector<E>& v, WriteContext& ctx) {
    json a = json::array();
    for (const E& e : v) a.push_back(FieldCodec<E>::Write(e, ctx));
    return a;
  }
  static void Copy(std::vector<E>& d, const std::vector<E>& s, CopyContext& ctx) {
    d.clear();
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldCodec<E>::Copy(d[i], s[i], ctx);
  }
};

template <>
struct FieldCodec<CallbackList> {
  static constexpr const char* kName = "callback list";
  static bool Read(CallbackList& out, const json& v, ReadContext& ctx);
  static json Write(const CallbackList& v, WriteContext& ctx);
  static void Copy(CallbackList& d, const CallbackList& s, CopyContext& ctx);
};

/// Reflected plain structs (a static Reflect(TypeBuilder<S>&)) read as JSON objects.
bool ReadStruct(const TypeInfo& type, void* obj, const json& v, ReadContext& ctx);
json WriteStruct(const TypeInfo& type, const void* obj, WriteContext& ctx);
void CopyStruct(const TypeInfo& type, void* dst, const void* src, CopyContext& ctx);

template <typename S>
struct FieldCodec<S, std::enable_if_t<HasOwnReflect<S> && !std::is_base_of_v<Component, S>>> {
  static constexpr const char* kName = "struct";
  static bool Read(S& out, const json& v, ReadContext& ctx) {
    return ReadStruct(TypeOf<S>(), &out, v, ctx);
  }
  static json Write(const S& v, WriteContext& ctx) { return WriteStruct(TypeOf<S>(), &v, ctx); }
  static void Copy(S& d, const S& s, CopyContext& ctx) { CopyStruct(TypeOf<S>(), &d, &s, ctx); }
};

}  // namespace hush
