#pragma once
// Component types by their scene-file names: what the loader may create.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/reflect/TypeOf.h"

namespace hush {

class TypeRegistry {
 public:
  TypeRegistry();

  template <typename T>
  void Register() {
    Add(TypeOf<T>());
  }
  /// Adds a type; a second type under the same name is a broken contract.
  void Add(const TypeInfo& type);
  /// The type named `name`, or null. "GameObject" names the object's own methods (SetActive),
  /// "Time" the engine clock's (SetTimeScale).
  const TypeInfo* Find(std::string_view name) const;
  /// Every registered type, in registration order.
  const std::vector<const TypeInfo*>& all() const { return order_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, const TypeInfo*, Hash, std::equal_to<>> byName_;
  std::vector<const TypeInfo*> order_;
};

/// The pseudo-type whose methods act on the bound GameObject itself.
const TypeInfo& GameObjectMethods();
/// The pseudo-type whose methods act on the engine's clock: Time.SetTimeScale(float).
const TypeInfo& TimeMethods();

}  // namespace hush
