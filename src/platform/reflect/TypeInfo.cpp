/*
 * Looks up entries of a type description by walking from the type itself along its base pointers
 * until null. The nearest match wins, so a derived type's field, method or role hides a base's
 * entry with the same name or key. Results point into the description's vectors and become invalid
 * if those change.
 */
#include "platform/reflect/TypeInfo.h"

namespace hush {

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "string";
    case ArgKind::Vector:
      return "vector";
    case ArgKind::Object:
      return "object reference";
  }
  return "?";
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (f.name == n) return &f;
    }
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const MethodInfo& m : t->methods) {
      if (m.name == n) return &m;
    }
  }
  return nullptr;
}

const RoleInfo* TypeInfo::FindRole(RoleKey key) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const RoleInfo& r : t->roles) {
      if (r.key == key) return &r;
    }
  }
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    // Compares addresses, so it relies on each type having a single description.
    if (t == other) return true;
  }
  return false;
}

// Hides nothing, unlike FindField: a name declared in both base and derived type is visited twice.
void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  if (base) base->ForEachField(fn);
  for (const FieldInfo& f : fields) fn(f);
}

}  // namespace hush
