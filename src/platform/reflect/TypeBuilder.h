/*
 * Turns the member pointers, getters and role interfaces named in a type's Reflect into
 * type-erased entries of its TypeInfo. Each builder call wraps its argument in lambdas that
 * recover the object through detail::Self, appends the entry to info_ and returns the builder, so
 * calls chain. Field values pass through FieldCodec, while method parameters go through ArgKindOf
 * when bound and ArgValue when called. Wrong types are mostly rejected at compile time, but the
 * void* handed to a lambda is trusted to be what Self expects.
 */
#pragma once
// Definitions of TypeBuilder's member templates. Include in the .cpp that defines a type's
// Reflect(TypeBuilder<T>&).

#include <span>
#include <string>
#include <tuple>
#include <type_traits>

#include "platform/reflect/Codec.h"
#include "platform/scene/GameObject.h"

namespace hush {

namespace detail {

template <typename A>
using Plain = std::remove_cvref_t<A>;

// Plain strips const and references first, so `const std::string&` and `std::string` both give
// String. The final assertion depends on P, so it fires only when an unsupported type is bound.
template <typename A>
constexpr ArgKind ArgKindOf() {
  using P = Plain<A>;
  if constexpr (std::is_same_v<P, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<P, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<P, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>)
    return ArgKind::String;
  else if constexpr (std::is_same_v<P, Vec3>)
    return ArgKind::Vector;
  else if constexpr (std::is_same_v<P, GameObject*>)
    return ArgKind::Object;
  else
    static_assert(sizeof(P) == 0,
                  "bindable arguments: bool, int, float, string, Vec3, GameObject*");
}

// Strings and vectors come back as references or views into the argument itself, so a method that
// keeps one beyond the call must copy it. std::get throws when the variant holds another type: an
// int is not converted for a float parameter.
template <typename A>
decltype(auto) ArgValue(const MethodArg& a) {
  using P = Plain<A>;
  if constexpr (std::is_same_v<P, GameObject*>)
    return std::get<Ref<GameObject>>(a).get();
  else if constexpr (std::is_same_v<P, std::string_view>)
    return std::string_view(std::get<std::string>(a));
  else
    return std::get<P>(a);
}

/// Components travel through the type-erased calls as Component*, structs as themselves;
/// casting through the right base keeps multiple inheritance correct.
template <typename T>
T* Self(void* p) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(static_cast<Component*>(p));
  else if constexpr (std::is_base_of_v<GameObject, T>)
    return static_cast<T*>(static_cast<Object*>(p));
  else
    return static_cast<T*>(p);
}
template <typename T>
const T* Self(const void* p) {
  return Self<T>(const_cast<void*>(p));
}

}  // namespace detail

template <typename T>
template <typename C, typename M>
TypeBuilder<T>& TypeBuilder<T>::Field(const char* name, M C::*member) {
  // C may be a base of T because `&T::x` has the type of the class that declares x.
  static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
  FieldInfo f;
  f.name = name;
  f.typeName = FieldCodec<M>::kName;
  f.read = [member](void* o, const json& v, ReadContext& ctx) {
    return FieldCodec<M>::Read(detail::Self<T>(o)->*member, v, ctx);
  };
  f.write = [member](const void* o, WriteContext& ctx) {
    return FieldCodec<M>::Write(detail::Self<T>(o)->*member, ctx);
  };
  f.copy = [member](void* d, const void* s, CopyContext& ctx) {
    FieldCodec<M>::Copy(detail::Self<T>(d)->*member, detail::Self<T>(s)->*member, ctx);
  };
  info_.fields.push_back(std::move(f));
  return *this;
}

template <typename T>
template <typename C, typename R, typename... A>
TypeBuilder<T>& TypeBuilder<T>::Method(const char* name, R (C::*fn)(A...)) {
  static_assert(sizeof...(A) <= 4, "bindable methods take at most four arguments");
  MethodInfo m;
  m.name = name;
  m.params = {detail::ArgKindOf<A>()...};
  // Needs one argument per entry of params, in the same order, as the span is indexed unchecked. A
  // method taking (float, bool) reads args[0] as float and args[1] as bool.
  m.invoke = [fn](void* self, std::span<const MethodArg> args) {
    T* t = detail::Self<T>(self);
    auto call = [&]<size_t... I>(std::index_sequence<I...>) {
      return (t->*fn)(detail::ArgValue<A>(args[I])...);
    };
    // A Routine is handed to the component to run; any other result is discarded.
    if constexpr (std::is_same_v<R, Routine>) {
      t->StartRoutine(call(std::index_sequence_for<A...>{}));
    } else {
      call(std::index_sequence_for<A...>{});
    }
  };
  info_.methods.push_back(std::move(m));
  return *this;
}

template <typename T>
template <typename Get>
TypeBuilder<T>& TypeBuilder<T>::State(const char* name, Get get) {
  FieldInfo f;
  f.name = name;
  f.typeName = "state (read-only)";
  // Keeps its own copy of the name for the message, as the lambda can outlive the pointer passed
  // in.
  f.read = [n = std::string(name)](void*, const json&, ReadContext& ctx) {
    return ctx.Fail(n + " is run-time state and cannot be set");
  };
  f.write = [get](const void* o, WriteContext&) { return json(get(*detail::Self<T>(o))); };
  // Does nothing, so a copy keeps its own run-time state. It must still be set, since calling an
  // empty std::function throws.
  f.copy = [](void*, const void*, CopyContext&) {};
  info_.fields.push_back(std::move(f));
  return *this;
}

template <typename T>
template <typename R>
TypeBuilder<T>& TypeBuilder<T>::Plays() {
  static_assert(std::is_base_of_v<Component, T>, "only components play roles");
  static_assert(std::is_base_of_v<R, T>, "a type plays a role by deriving from its interface");
  static_assert(
      requires { R::kRoleName; }, "a role declares its name (HUSH_ROLE)");
  RoleInfo r;
  r.key = RoleKeyOf<R>();
  r.name = R::kRoleName;
  // Goes through T because R need not be related to Component and may sit at another address
  // inside the object. The void* therefore holds an R* and may be cast back only to R.
  r.cast = [](Component* c) -> void* { return static_cast<R*>(static_cast<T*>(c)); };
  info_.roles.push_back(r);
  return *this;
}

}  // namespace hush
