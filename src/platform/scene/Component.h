#pragma once
// Components: the behaviour on a GameObject. A type derives from Component (always on while
// its object is) or Behaviour (adds `enabled`), declares itself with HUSH_COMPONENT, and
// overrides the callbacks it needs; the frame loop calls only the overridden ones.
//
// Order for one component: Awake (first activation) -> OnEnable -> Start (before its first
// Update or FixedUpdate) -> FixedUpdate / Update / LateUpdate each frame -> OnDisable (when
// switched off) -> OnDestroy (end of the frame it was destroyed in).

#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"

namespace hush {

class Collider;
class Engine;
class GameObject;
class Transform;
struct Collision;
struct ControllerColliderHit;
struct TypeInfo;
template <typename T>
struct TypeDescriber;

/// Declares a component type under its scene-file name (the class name).
#define HUSH_COMPONENT(Type, BaseType) HUSH_COMPONENT_NAMED(Type, BaseType, #Type)
/// Declares a component type whose scene-file name differs from the class name.
#define HUSH_COMPONENT_NAMED(Type, BaseType, Name) \
 public:                                           \
  using Base = BaseType;                           \
  static constexpr const char* kTypeName = Name;   \
                                                   \
 private:                                          \
  template <typename>                              \
  friend struct ::hush::TypeDescriber;             \
                                                   \
 public:

class Component : public Object {
 public:
  static constexpr const char* kTypeName = "Component";
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  const TypeInfo& type() const { return *type_; }
  /// The object's name.
  const std::string& name() const;
  /// True for a Component; a Behaviour answers its `enabled` flag.
  bool enabled() const { return enabled_; }
  /// On a Behaviour: switches it on or off (OnEnable/OnDisable when its object is active).
  void SetEnabled(bool on);
  /// Enabled, on an object that is active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const { return live_; }
  /// Destroy was called on it (it goes at the end of the frame); lookups skip it.
  bool destroying() const { return destroying_; }
  bool CompareTag(std::string_view tag) const;

  // Lookups, forwarded to the object (defined in GameObject.h).
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// Starts a routine owned by this component. It ends when the object is switched off or
  /// destroyed. Refused (with a warning) when the object is inactive.
  RoutineHandle StartRoutine(Routine r);
  /// Ends one routine; the handle then reads as not running.
  void StopRoutine(RoutineHandle& handle);
  /// Ends every routine this component started.
  void StopAllRoutines();

  /// Destroys an object or component at the end of the frame.
  void Destroy(GameObject* target) const;
  void Destroy(Component* target) const;

  // Engine callbacks. Override in the public section so the type's description sees them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*c*/) {}
  virtual void OnCollisionStay(const Collision& /*c*/) {}
  virtual void OnCollisionExit(const Collision& /*c*/) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
  virtual void OnAnimatorMove() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  /// Behaviours may be switched off; plain components may not.
  bool toggleable_ = false;

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneBuilder;
  template <typename>
  friend struct TypeDescriber;

  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::vector<RoutineHandle> routines_;
  int listSlot_[3] = {-1, -1, -1};  // positions in the engine's update lists
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable called and OnDisable not yet
  bool destroying_ = false;
};

/// A component that can be switched off on its own (`enabled`).
class Behaviour : public Component {
  HUSH_COMPONENT(Behaviour, Component)
 public:
  Behaviour() { toggleable_ = true; }
};

}  // namespace hush
