#pragma once
// TypeOf<T>(): the one description of a component type or reflected struct, built on first use
// from T's static Reflect(TypeBuilder<T>&) (fields and methods; see TypeBuilder.h) and from
// which engine callbacks T overrides.

#include <concepts>
#include <memory>
#include <type_traits>

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"

namespace hush {

/// Registers fields and methods of T; member templates are defined in TypeBuilder.h, which
/// only the file defining T::Reflect includes.
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  /// A field under its authored name. `member` may belong to a base of T.
  template <typename C, typename M>
  TypeBuilder& Field(const char* name, M C::*member);
  /// A method scenes may bind; up to four arguments of bool, int, float, string, Vec3 or
  /// GameObject*. A method returning Routine is started on the component.
  template <typename C, typename R, typename... A>
  TypeBuilder& Method(const char* name, R (C::*fn)(A...));
  /// A value the dump shows but scene files may not set (playback or animation state):
  /// `get(const T&)` returns anything JSON can hold.
  template <typename Get>
  TypeBuilder& State(const char* name, Get get);
  /// Declares that T plays role R (an interface of src/roles/ that T derives from), so that
  /// callers find it with FindRole<R> (platform/reflect/Role.h).
  template <typename R>
  TypeBuilder& Plays();
  TypeInfo& info() { return info_; }

 private:
  TypeInfo& info_;
};

template <typename T>
concept HasOwnReflect = requires {
  { &T::Reflect } -> std::same_as<void (*)(TypeBuilder<T>&)>;
};

template <typename T>
const TypeInfo& TypeOf();

#define HUSH_OVERRIDES(fn) (!std::is_same_v<decltype(&T::fn), decltype(&Component::fn)>)

template <typename T>
struct TypeDescriber {
  static uint32_t Callbacks() {
    uint32_t m = 0;
    if (HUSH_OVERRIDES(Awake)) m |= kCbAwake;
    if (HUSH_OVERRIDES(OnEnable)) m |= kCbOnEnable;
    if (HUSH_OVERRIDES(Start)) m |= kCbStart;
    if (HUSH_OVERRIDES(Update)) m |= kCbUpdate;
    if (HUSH_OVERRIDES(FixedUpdate)) m |= kCbFixedUpdate;
    if (HUSH_OVERRIDES(LateUpdate)) m |= kCbLateUpdate;
    if (HUSH_OVERRIDES(OnDisable)) m |= kCbOnDisable;
    if (HUSH_OVERRIDES(OnDestroy)) m |= kCbOnDestroy;
    if (HUSH_OVERRIDES(OnTriggerEnter) || HUSH_OVERRIDES(OnTriggerStay) ||
        HUSH_OVERRIDES(OnTriggerExit))
      m |= kCbTrigger;
    if (HUSH_OVERRIDES(OnTriggerStay)) m |= kCbTriggerStay;
    if (HUSH_OVERRIDES(OnCollisionEnter) || HUSH_OVERRIDES(OnCollisionStay) ||
        HUSH_OVERRIDES(OnCollisionExit))
      m |= kCbCollision;
    if (HUSH_OVERRIDES(OnControllerColliderHit)) m |= kCbControllerHit;
    if (HUSH_OVERRIDES(OnAnimatorMove)) m |= kCbAnimatorMove;
    if (HUSH_OVERRIDES(OnApplicationPause) || HUSH_OVERRIDES(OnApplicationQuit))
      m |= kCbApplication;
    return m;
  }

  static void Describe(TypeInfo& info) {
    if constexpr (requires { T::kTypeName; }) info.name = T::kTypeName;
    if constexpr (std::is_base_of_v<Component, T>) {
      info.isComponent = true;
      if constexpr (!std::is_same_v<T, Component>) {
        info.base = &TypeOf<typename T::Base>();
        info.callbacks = Callbacks();
      }
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
      }
    }
    if constexpr (HasOwnReflect<T>) {
      TypeBuilder<T> b(info);
      T::Reflect(b);
    }
  }
};

#undef HUSH_OVERRIDES

template <typename T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = [] {
    TypeInfo i;
    TypeDescriber<T>::Describe(i);
    return i;
  }();
  return info;
}

}  // namespace hush
