#pragma once
// Run-time description of component types and reflected structs: name, factory, fields by
// their authored names, bindable methods and which engine callbacks the type overrides.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Object.h"

namespace hush {

class Component;
class GameObject;
class Engine;
struct ReadContext;
struct WriteContext;
struct CopyContext;

/// Engine callbacks a component type may override; the frame loop calls only those.
enum CallbackBits : uint32_t {
  kCbAwake = 1u << 0,
  kCbOnEnable = 1u << 1,
  kCbStart = 1u << 2,
  kCbUpdate = 1u << 3,
  kCbFixedUpdate = 1u << 4,
  kCbLateUpdate = 1u << 5,
  kCbOnDisable = 1u << 6,
  kCbOnDestroy = 1u << 7,
  kCbTrigger = 1u << 8,    // any of OnTriggerEnter/Stay/Exit
  kCbCollision = 1u << 9,  // any of OnCollisionEnter/Stay/Exit
  kCbControllerHit = 1u << 10,
  kCbAnimatorMove = 1u << 11,
  kCbApplication = 1u << 12,  // OnApplicationPause/Quit
  kCbTriggerStay = 1u << 13,  // OnTriggerStay (also in kCbTrigger)
};

/// One reflected field. `object` points at the component or struct that holds it.
struct FieldInfo {
  std::string name;
  std::string typeName;  // for documentation and errors, e.g. "float", "object reference"
  /// Reads `value` into the field; false with ctx.error set on a wrong value.
  std::function<bool(void* object, const nlohmann::json& value, ReadContext& ctx)> read;
  std::function<nlohmann::json(const void* object, WriteContext& ctx)> write;
  std::function<void(void* dst, const void* src, CopyContext& ctx)> copy;
};

/// An argument of a bound method call.
using MethodArg = std::variant<bool, int, float, std::string, Vec3, Ref<GameObject>>;
enum class ArgKind : uint8_t { Bool, Int, Float, String, Vector, Object };
const char* ArgKindName(ArgKind k);

/// A method scenes may bind (button clicks, callback lists, the runner's `call`).
struct MethodInfo {
  std::string name;
  std::vector<ArgKind> params;  // limit: at most four
  std::function<void(void* self, std::span<const MethodArg> args)> invoke;
};

/// Identity of a role interface (src/roles/): the address of one static per role type.
using RoleKey = const void*;

template <typename R>
RoleKey RoleKeyOf() {
  static const char key = 0;
  return &key;
}

/// A role a type plays (declared with TypeBuilder::Plays, found through reflect/Role.h).
struct RoleInfo {
  RoleKey key = nullptr;
  /// The role's class name, for errors and the type list.
  const char* name = "";
  /// The role's interface on a component of this type: a fixed pointer adjustment, no search.
  void* (*cast)(Component* c) = nullptr;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  /// Creates a default instance; null for abstract types.
  std::function<std::unique_ptr<Component>()> factory;
  std::vector<FieldInfo> fields;    // own fields only; FindField searches the bases too
  std::vector<MethodInfo> methods;  // own methods only
  std::vector<RoleInfo> roles;      // own roles only; FindRole searches the bases too
  uint32_t callbacks = 0;
  bool isComponent = false;
  /// Its methods act on the engine (Time): bindings to them need no target.
  bool engineScoped = false;

  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  /// The role `key` as this type or a base plays it, or null.
  const RoleInfo* FindRole(RoleKey key) const;
  /// True when this type is `other` or derives from it.
  bool IsA(const TypeInfo* other) const;
  /// Every field, base types' first.
  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

}  // namespace hush
