#pragma once
// The engine context: clock, random numbers, routines, component types, scenes, the
// per-callback lists of the frame loop and the facilities plugged into it. Everything in
// the game reaches the engine through its objects (GameObject::engine()).
//
// One frame: systems' OnFrameBegin -> per physics step { FixedUpdate, routines waiting for
// the step, OnPhysicsStep (simulate, contacts) } -> Start of new components -> Update ->
// routines waiting for a frame, for time or for a condition -> OnAnimate -> LateUpdate ->
// OnRender -> end-of-frame routines -> OnFrameEnd -> deferred destruction and scene switch.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/ContentDir.h"
#include "platform/base/Random.h"
#include "platform/reflect/Context.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TagIndex.h"

namespace hush {

class SceneManager;
class TemplateLibrary;
struct TemplateRef;

struct EngineConfig {
  /// Folder with scenes/, templates/ and project.json (default: the one found at run time).
  std::string contentDir = DefaultContentDir();
  /// Where saves, settings and the log go.
  std::string dataDir;
  /// No window, no audio device, fixed frame time.
  bool headless = true;
  uint64_t seed = 0x5eed;
  /// The seed was chosen for this run (--seed) rather than left at its default; things that
  /// should differ between runs (a generated level) draw a fresh seed otherwise.
  bool seedChosen = false;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return config_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }
  TypeRegistry& types() { return types_; }
  SceneManager& scenes() { return *scenes_; }
  /// Parsed templates by name (content/templates).
  TemplateLibrary& templates() { return *templates_; }

  /// The facility of type T, created on first use (T(Engine&)). One created during a frame
  /// joins the frame phases from the next frame on.
  template <typename T>
  T& System() {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    if (it != systemsByType_.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    AddSystem(std::type_index(typeid(T)), std::move(s));
    return ref;
  }
  /// The facility of type T if it exists, else null.
  template <typename T>
  T* FindSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  /// Runs one frame that took `realSeconds` of real time.
  void Frame(float realSeconds);
  /// Runs frames of `dt` until `seconds` of game time have passed.
  void RunFor(float seconds, float dt = 1.0f / 60.0f);
  /// True while a frame runs.
  bool inFrame() const { return inFrame_; }

  /// A new, active object in the active scene (under `parent` when given).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  /// A copy of `original` and its subtree, with references inside the tree pointing at the
  /// copy. Placed under `parent` (or as a root of the active scene), keeping the original's
  /// local pose. The copy wakes at once if it is active.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  /// Same, placed at a world pose.
  GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  /// A new copy of a content template, as its file describes it (active unless the file says
  /// "active": false), under `parent` (or a root of the active scene) at the template's own
  /// local pose. It wakes at once if it and its parent are active. Null, with one error line
  /// naming the template file, object and field, when the template does not build (or
  /// the name is empty).
  GameObject* Instantiate(const TemplateRef& templ, GameObject* parent = nullptr);
  /// Same, placed at a world pose.
  GameObject* Instantiate(const TemplateRef& templ, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  /// Marks for destruction at the end of the frame (or now, between frames).
  void Destroy(GameObject* o);
  void Destroy(Component* c);
  /// Keeps a root object (and its subtree) alive across scene loads.
  void DontDestroyOnLoad(GameObject* o);

  /// First active object named `name` in any loaded scene, or null.
  GameObject* Find(std::string_view name) const;
  /// First active object with the tag, or null. Objects come in creation order: a loaded
  /// scene's in file order, objects kept across loads (created earlier) before them.
  GameObject* FindWithTag(std::string_view tag) const;
  /// Every object with the tag, in the same order; inactive ones too with includeInactive
  /// (objects of loaded scenes only).
  std::vector<GameObject*> FindObjectsWithTag(std::string_view tag,
                                              bool includeInactive = false) const;
  /// An object by path: "/Root/Child" in the active scene (then the survivors).
  GameObject* FindPath(std::string_view path) const;
  /// First component of type T on any active object (or any object with includeInactive).
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachObject([&](GameObject& o) {
      if (found || (!includeInactive && !o.activeInHierarchy())) return;
      found = o.GetComponent<T>();
    });
    return found;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachObject([&](GameObject& o) {
      if (!includeInactive && !o.activeInHierarchy()) return;
      for (T* c : o.GetComponents<T>()) out.push_back(c);
    });
    return out;
  }
  /// Visits every object of every loaded scene, survivors last, depth first.
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;

  /// Lets every facility add its figures to a dump summary.
  void Summarize(nlohmann::json& summary) const {
    for (const auto& s : systems_) s->Summarize(summary);
  }

  /// Quit requested (by the game or the window).
  bool quitRequested() const { return quitRequested_; }
  void Quit() { quitRequested_ = true; }
  /// Tells components of live objects that the application paused or resumed / quits.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // --- Internal: lifecycle plumbing used by GameObject, Component and the scene code ---
  /// Recomputes activeInHierarchy under `o` and runs Awake/OnEnable/OnDisable as it changed.
  void RefreshActivation(GameObject& o, bool parentActive);
  /// The two halves of it, so a whole scene is marked before any of it wakes.
  void MarkActivation(GameObject& o, bool parentActive, std::vector<GameObject*>& changed);
  void RunActivationCallbacks(const std::vector<GameObject*>& changed);
  /// A component joined an active object: Awake once, then on if enabled.
  void ActivateComponent(Component& c);
  void ComponentTurnedOn(Component& c);
  /// `deactivated`: its object went inactive (routines end), not just `enabled = false`.
  void ComponentTurnedOff(Component& c, bool deactivated);
  TagIndex& tagIndex() { return tagIndex_; }
  /// Destroys these objects and their subtrees now: callbacks for all, then one pass over
  /// each list they leave (so unloading many roots costs their number, not its square).
  void DestroyObjectsNow(const std::vector<GameObject*>& objects);

 private:
  enum List { kUpdate, kFixed, kLate, kListCount };
  struct CallList {
    std::vector<Component*> items;
    bool holes = false;
  };

  void AddSystem(std::type_index t, std::unique_ptr<EngineSystem> s);
  void InsertSystem(std::unique_ptr<EngineSystem> s);
  void RunStarts();
  void RunList(List which);
  void Compact(CallList& l, int which);
  void FlushDestroyed();
  void RunDestroyCallbacks(GameObject& o);
  void DestroyComponentNow(Component& c);
  void CallOnDestroy(GameObject& o);
  GameObject* Spawn(const GameObject& original, GameObject* parent, const Vec3* position,
                    const Quat* rotation);
  GameObject* SpawnTemplate(const TemplateRef& templ, GameObject* parent, const Vec3* position,
                            const Quat* rotation);
  GameObject* Place(std::unique_ptr<GameObject> root, GameObject* parent, const Vec3* position,
                    const Quat* rotation);
  GameObject* CloneTree(const GameObject& src, CopyContext& ctx,
                        std::vector<std::pair<const Component*, Component*>>& pairs);
  friend class SceneManager;

  EngineConfig config_;
  Clock clock_;
  Random random_;
  TypeRegistry types_;
  RoutineScheduler routines_;
  TagIndex tagIndex_;  // before the scenes: objects leave it as they go
  std::unique_ptr<TemplateLibrary> templates_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;  // sorted by order()
  std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
  std::vector<std::unique_ptr<EngineSystem>> joining_;  // created during a frame
  CallList lists_[kListCount];
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
};

}  // namespace hush
