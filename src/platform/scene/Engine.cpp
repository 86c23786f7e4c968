/*
 * Drives frames and the life cycle of objects and components. Much of what is asked for during a
 * frame is queued: new components wait in pendingStart_, destroyed ones in weak lists and new
 * systems in joining_, and Frame drains these at fixed points. Objects are created or copied,
 * attached to a parent or scene, and only then activated, which runs Awake and OnEnable and enters
 * components into the update lists. Components leave those lists by nulling their slot, and the
 * gaps are closed once the frame's phases are done.
 */
#include "platform/scene/Engine.h"

#include <algorithm>

#include "platform/base/Check.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/TemplateRef.h"

namespace hush {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), routines_(clock_) {
  templates_ = std::make_unique<TemplateLibrary>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  // Objects go first (their OnDisable/OnDestroy may still reach the facilities).
  scenes_.reset();
  routines_.StopAll();
  systemsByType_.clear();
  while (!systems_.empty()) systems_.pop_back();
}

void Engine::AddSystem(std::type_index t, std::unique_ptr<EngineSystem> s) {
  // Registered at once even when its insertion has to wait, so a second System call for the type
  // in the same frame finds this instance instead of making another.
  systemsByType_[t] = s.get();
  if (inFrame_) {
    // The phase loops walk systems_ by index: join them once this frame is over.
    joining_.push_back(std::move(s));
    return;
  }
  InsertSystem(std::move(s));
}

void Engine::InsertSystem(std::unique_ptr<EngineSystem> s) {
  const int order = s->order();
  // upper_bound puts a new system after those of equal order: adding 10 to 0, 10, 20 gives index
  // 2.
  auto it = std::upper_bound(
      systems_.begin(), systems_.end(), order,
      [](int o, const std::unique_ptr<EngineSystem>& x) { return o < x->order(); });
  systems_.insert(it, std::move(s));
}

// --- Frame loop ---------------------------------------------------------------------------

void Engine::Frame(float realSeconds) {
  HUSH_CHECK(!inFrame_, "Engine::Frame is not reentrant");
  inFrame_ = true;
  const int steps = clock_.BeginFrame(realSeconds);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameBegin();
  scenes_->StepAsync();

  // Components that became live since the last start pass get Start before any physics step. The
  // same call after each step serves those that the step brought in, so they are ready for the
  // next step and for Update.
  RunStarts();
  for (int s = 0; s < steps; ++s) {
    clock_.BeginFixedStep();
    RunList(kFixed);
    routines_.RunFixedStep();
    for (size_t i = 0; i < systems_.size(); ++i)
      systems_[i]->OnPhysicsStep(clock_.fixedDeltaTime());
    clock_.EndFixedStep();
    RunStarts();
  }

  RunList(kUpdate);
  routines_.RunFrame();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnAnimate(clock_.deltaTime());
  RunList(kLate);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender();
  routines_.RunEndOfFrame();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameEnd();

  FlushDestroyed();
  // Slots are renumbered only here, after the phases and destruction, because RunList walks by
  // index and would skip or repeat components if entries moved under it.
  for (int l = 0; l < kListCount; ++l) Compact(lists_[l], l);
  inFrame_ = false;
  for (auto& s : joining_) InsertSystem(std::move(s));
  joining_.clear();
  scenes_->ApplyPending();
}

// The microsecond taken off the end keeps rounding in the summed time from costing an extra frame.
// The guard allows four times the expected frames plus 16: 2 seconds at dt 0.5 gives 4 * 4 + 16 =
// 32 frames at most. dt must not be zero, as it is a divisor.
void Engine::RunFor(float seconds, float dt) {
  const double end = clock_.time() + seconds - 1e-6;
  // Guard against a zero time scale, which would never reach the end.
  int guard = static_cast<int>(seconds / dt) * 4 + 16;
  while (clock_.time() < end && guard-- > 0) Frame(dt);
}

void Engine::RunStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (Ref<Component>& r : batch) {
      Component* c = r.get();
      // A component switched off before its turn is dropped here and queued again by
      // ComponentTurnedOn, as started_ is still false. One toggled off and on is queued twice, and
      // the second entry stops at started_.
      if (!c || c->started_ || !c->live_) continue;
      c->started_ = true;
      if (c->type_->callbacks & kCbStart) c->Start();
    }
  }
}

void Engine::RunList(List which) {
  CallList& l = lists_[which];
  const size_t n = l.items.size();  // components added during the pass wait for their Start
  for (size_t i = 0; i < n; ++i) {
    Component* c = l.items[i];
    // Null marks a component switched off since the last Compact. One switched on during Update
    // isn't started yet, so its LateUpdate also waits for the next frame.
    if (!c || !c->started_) continue;
    switch (which) {
      case kUpdate:
        c->Update();
        break;
      case kFixed:
        c->FixedUpdate();
        break;
      case kLate:
        c->LateUpdate();
        break;
      default:
        break;
    }
  }
}

void Engine::Compact(CallList& l, int which) {
  if (!l.holes) return;
  size_t w = 0;
  for (size_t r = 0; r < l.items.size(); ++r) {
    if (Component* c = l.items[r]) {
      // The component's own record of its position must follow the move: [A, null, C] becomes [A,
      // C], and C's slot changes from 2 to 1.
      c->listSlot_[which] = static_cast<int>(w);
      l.items[w++] = c;
    }
  }
  l.items.resize(w);
  l.holes = false;
}

// --- Lifecycle ----------------------------------------------------------------------------

namespace {

// Records the objects whose flag changed, parents before children. A child with activeSelf false
// stays inactive under an active parent and passes false on to its own children, so a whole branch
// can stay out of the list.
void MarkActive(GameObject& o, bool parentActive, std::vector<GameObject*>& changed,
                bool (*get)(const GameObject&), void (*set)(GameObject&, bool)) {
  const bool now = parentActive && o.activeSelf();
  if (get(o) != now) {
    set(o, now);
    changed.push_back(&o);
  }
  for (int i = 0; i < o.childCount(); ++i) MarkActive(*o.child(i), now, changed, get, set);
}

}  // namespace

void Engine::RefreshActivation(GameObject& o, bool parentActive) {
  std::vector<GameObject*> changed;
  MarkActivation(o, parentActive, changed);
  RunActivationCallbacks(changed);
}

void Engine::MarkActivation(GameObject& o, bool parentActive, std::vector<GameObject*>& changed) {
  MarkActive(
      o, parentActive, changed, [](const GameObject& g) { return g.activeInHierarchy_; },
      [](GameObject& g, bool v) { g.activeInHierarchy_ = v; });
}

void Engine::RunActivationCallbacks(const std::vector<GameObject*>& changed) {
  // Flags first, callbacks after: an Awake sees every object of the tree (or scene) active.
  for (GameObject* g : changed) {
    const bool on = g->activeInHierarchy_;
    // Index loop: callbacks may add components to this object.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      if (g->activeInHierarchy_ != on) break;  // a callback flipped it back
      Component& c = *g->components_[i];
      if (on) {
        ActivateComponent(c);
      } else {
        ComponentTurnedOff(c, true);
      }
    }
  }
}

// Awake runs once, on the first activation, even for a disabled component; only the step to
// OnEnable needs enabled_.
void Engine::ActivateComponent(Component& c) {
  if (c.destroying_) return;
  if (!c.awakened_) {
    // Set before the call, so an Awake that enables its own component or reactivates its object
    // doesn't run Awake again.
    c.awakened_ = true;
    if (c.type_->callbacks & kCbAwake) c.Awake();
  }
  if (c.enabled_ && c.owner_->activeInHierarchy_) ComponentTurnedOn(c);
}

void Engine::ComponentTurnedOn(Component& c) {
  if (c.live_ || c.destroying_) return;
  // Reached, for example, when an Awake enables a component whose object is marked active but not
  // yet visited. ActivateComponent sets awakened_ and comes back here, so the round trip happens
  // once; the later visit finds live_ set and does nothing.
  if (!c.awakened_) {
    ActivateComponent(c);
    return;
  }
  c.live_ = true;
  const uint32_t cb = c.type_->callbacks;
  const uint32_t bits[kListCount] = {kCbUpdate, kCbFixedUpdate, kCbLateUpdate};
  for (int l = 0; l < kListCount; ++l) {
    if (cb & bits[l]) {
      c.listSlot_[l] = static_cast<int>(lists_[l].items.size());
      lists_[l].items.push_back(&c);
    }
  }
  if (!c.started_) pendingStart_.emplace_back(&c);
  // Called last: an OnEnable that disables its own component finds live_ set and the slots filled
  // in, so ComponentTurnedOff can undo them.
  if (cb & kCbOnEnable) c.OnEnable();
}

void Engine::ComponentTurnedOff(Component& c, bool deactivated) {
  // Routines run on when only enabled_ goes false. They must end before the live_ test, as a
  // disabled component may still have some when its object goes inactive.
  if (deactivated) c.StopAllRoutines();
  if (!c.live_) return;
  c.live_ = false;
  for (int l = 0; l < kListCount; ++l) {
    if (c.listSlot_[l] >= 0) {
      // Nulled rather than erased, so the other components' slots and a running RunList index stay
      // correct.
      lists_[l].items[static_cast<size_t>(c.listSlot_[l])] = nullptr;
      lists_[l].holes = true;
      c.listSlot_[l] = -1;
    }
  }
  if (c.type_->callbacks & kCbOnDisable) c.OnDisable();
}

// --- Creation and destruction -------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto o = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = o.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(o));
    RefreshActivation(*raw, parent->activeInHierarchy_);
  } else {
    Scene& s = scenes_->activeScene();
    s.AdoptRoot(std::move(o));
    RefreshActivation(*raw, s.live());
  }
  return raw;
}

// Copies structure, poses and enabled flags, without waking anything and without the components'
// fields. ctx.remap gets original-to-copy entries for objects and components, and pairs lists the
// components for the field pass. The returned pointer is owning: Spawn and the recursive call each
// take it into a unique_ptr.
GameObject* Engine::CloneTree(const GameObject& src, CopyContext& ctx,
                              std::vector<std::pair<const Component*, Component*>>& pairs) {
  auto* o = new GameObject(*this, src.name_);  // NOLINT: adopted by the caller's unique_ptr
  ctx.remap[&src] = o;
  o->SetTag(src.tag_);
  o->layer_ = src.layer_;
  o->activeSelf_ = src.activeSelf_;
  o->transform_.SetLocalPosition(src.transform_.localPosition());
  o->transform_.SetLocalRotation(src.transform_.localRotation());
  o->transform_.SetLocalScale(src.transform_.localScale());
  for (const auto& c : src.components_) {
    if (c->destroying_) continue;
    if (!c->type_->factory) {
      log::Error("Instantiate: component type {} on {} cannot be copied", c->type_->name,
                 src.path());
      continue;
    }
    std::unique_ptr<Component> copy = c->type_->factory();
    copy->owner_ = o;
    copy->type_ = c->type_;
    copy->enabled_ = c->enabled_;
    ctx.remap[c.get()] = copy.get();
    pairs.emplace_back(c.get(), copy.get());
    o->attachedCallbacks_ |= c->type_->callbacks;
    o->components_.push_back(std::move(copy));
  }
  for (const auto& ch : src.children_) {
    if (ch->destroying_) continue;
    GameObject* cc = CloneTree(*ch, ctx, pairs);
    cc->parent_ = o;
    o->children_.emplace_back(cc);
  }
  return o;
}

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
  return Spawn(original, parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const GameObject& original, const Vec3& position,
                                const Quat& rotation, GameObject* parent) {
  return Spawn(original, parent, &position, &rotation);
}

GameObject* Engine::Spawn(const GameObject& original, GameObject* parent, const Vec3* position,
                          const Quat* rotation) {
  CopyContext ctx;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::unique_ptr<GameObject> root(CloneTree(original, ctx, pairs));
  // Fields after the whole tree exists, so references inside it map to the copy.
  for (const auto& pair : pairs) {
    const Component* src = pair.first;
    Component* dst = pair.second;
    // Say A refers to its child B: the walk reaches A first, so copying fields inside CloneTree
    // would find no entry for the new B yet. All of this precedes Place, so Awake sees the copied
    // values.
    src->type_->ForEachField([&](const FieldInfo& f) { f.copy(dst, src, ctx); });
  }
  return Place(std::move(root), parent, position, rotation);
}

GameObject* Engine::Instantiate(const TemplateRef& templ, GameObject* parent) {
  return SpawnTemplate(templ, parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const TemplateRef& templ, const Vec3& position,
                                const Quat& rotation, GameObject* parent) {
  return SpawnTemplate(templ, parent, &position, &rotation);
}

GameObject* Engine::SpawnTemplate(const TemplateRef& templ, GameObject* parent,
                                  const Vec3* position, const Quat* rotation) {
  if (templ.empty()) {
    log::Error("Instantiate: no template named");
    return nullptr;
  }
  SceneBuilder builder(*this, "templates/" + templ.name + ".json");
  std::unique_ptr<GameObject> root = builder.BuildTemplate(templ.name, parent, true);
  if (!root) {
    log::Error("Instantiate: {}", builder.error());
    return nullptr;
  }
  return Place(std::move(root), parent, position, rotation);
}

// Takes ownership and passes it to the parent's children or the active scene. position and
// rotation come as a pair, since rotation is dereferenced whenever position is set; with both null
// the local pose stays.
GameObject* Engine::Place(std::unique_ptr<GameObject> root, GameObject* parent,
                          const Vec3* position, const Quat* rotation) {
  GameObject* raw = root.get();
  bool parentActive;
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(root));
    raw->transform_.OnParentChanged();
    parentActive = parent->activeInHierarchy_;
  } else {
    Scene& s = scenes_->activeScene();
    s.AdoptRoot(std::move(root));
    parentActive = s.live();
  }
  // Placed before waking, so Awake sees the final pose.
  if (position) raw->transform_.SetPositionAndRotation(*position, *rotation);
  RefreshActivation(*raw, parentActive);
  return raw;
}

// The whole subtree is marked now, but only its top is queued, as deleting it takes the children
// along. Destroying a child afterwards therefore does nothing; a child destroyed first is queued
// separately, and destroyCallbacksRun_ keeps its callbacks from running twice.
void Engine::Destroy(GameObject* o) {
  if (!o || o->destroying_) return;
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroying_ = true;
    for (auto& ch : g->children_) stack.push_back(ch.get());
  }
  destroyObjects_.emplace_back(o);
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroying_) return;
  destroyComponents_.emplace_back(c);
}

void Engine::DontDestroyOnLoad(GameObject* o) {
  if (!o) return;
  if (o->parent_) {
    log::Warning("DontDestroyOnLoad only works for root objects: {}", o->path());
    return;
  }
  Scene& keep = scenes_->survivors();
  if (o->scene_ == &keep) return;
  if (!o->scene_) return;
  std::unique_ptr<GameObject> self = o->scene_->ReleaseRoot(o);
  keep.AdoptRoot(std::move(self));
}

void Engine::CallOnDestroy(GameObject& o) {
  // A subtree already torn down in this batch (its root was destroyed on its own) is done.
  if (o.destroyCallbacksRun_) return;
  o.destroyCallbacksRun_ = true;
  for (auto& ch : o.children_) CallOnDestroy(*ch);
  for (auto& c : o.components_) {
    if (c->awakened_ && (c->type_->callbacks & kCbOnDestroy)) c->OnDestroy();
  }
}

void Engine::RunDestroyCallbacks(GameObject& o) {
  if (o.destroyCallbacksRun_) return;
  o.destroying_ = true;
  // Switch off the subtree first so OnDisable runs and routines end, then OnDestroy.
  if (o.activeInHierarchy_) {
    const bool self = o.activeSelf_;
    o.activeSelf_ = false;
    RefreshActivation(o, false);
    o.activeSelf_ = self;
  }
  // DestroyObjectsNow may be called without Destroy, so the descendants may still need the
  // destroying_ mark before any OnDestroy runs.
  std::vector<GameObject*> stack{&o};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroying_ = true;
    for (auto& c : g->components_) c->StopAllRoutines();
    for (auto& ch : g->children_) stack.push_back(ch.get());
  }
  CallOnDestroy(o);
}

void Engine::DestroyObjectsNow(const std::vector<GameObject*>& objects) {
  // Callbacks may destroy more or move things: hold the objects weakly until the sweep.
  std::vector<Ref<GameObject>> doomed(objects.begin(), objects.end());
  for (Ref<GameObject>& r : doomed) {
    if (GameObject* g = r.get()) RunDestroyCallbacks(*g);
  }
  // Each object leaves its parent's (or scene's) list; every list is swept once.
  using List = std::vector<std::unique_ptr<GameObject>>;
  std::vector<List*> lists;
  for (Ref<GameObject>& r : doomed) {
    GameObject* g = r.get();
    if (!g || g->removing_) continue;
    List* list = g->parent_ ? &g->parent_->children_ : g->scene_ ? &g->scene_->roots_ : nullptr;
    if (!list) continue;  // not placed yet (a builder owns it)
    g->removing_ = true;
    lists.push_back(list);
  }
  // Siblings share a list: three roots of one scene and one child elsewhere give four entries but
  // two sweeps.
  std::sort(lists.begin(), lists.end());
  lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
  // A doomed child may sit in the list of a doomed parent. Holding both here keeps the parent, and
  // so that list, alive until each list has been swept.
  std::vector<std::unique_ptr<GameObject>> graveyard;
  for (List* list : lists) {
    for (auto& p : *list) {
      if (p->removing_) graveyard.push_back(std::move(p));
    }
    std::erase(*list, nullptr);
  }
  // Cleared because a child may be deleted after its parent, which parent_ would then still point
  // to.
  for (auto& g : graveyard) {
    g->parent_ = nullptr;
    g->scene_ = nullptr;
  }
  // Deleted only now, with every list whole again; Refs to them read null from here on.
  graveyard.clear();
}

void Engine::DestroyComponentNow(Component& c) {
  // Set first, so that OnDisable and OnDestroy can't switch the component on again or start
  // routines on it.
  c.destroying_ = true;
  c.owner_->ForgetLookups();
  ComponentTurnedOff(c, true);
  c.StopAllRoutines();
  if (c.awakened_ && (c.type_->callbacks & kCbOnDestroy)) c.OnDestroy();
  auto& list = c.owner_->components_;
  // Looked up only after the callbacks, which may have added components and moved the vector's
  // storage. The erase deletes c, so nothing may use it afterwards.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

// Components go before objects, so one queued along with its owner is already gone when the
// owner's callbacks run. Entries whose target died in the meantime read null and are skipped.
void Engine::FlushDestroyed() {
  // Destruction callbacks may destroy more; loop until nothing is left.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents_);
    for (auto& r : comps) {
      if (Component* c = r.get()) DestroyComponentNow(*c);
    }
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyObjects_);
    std::vector<GameObject*> batch;
    batch.reserve(objs.size());
    for (auto& r : objs) {
      if (GameObject* g = r.get()) batch.push_back(g);
    }
    DestroyObjectsNow(batch);
  }
}

// --- Lookups ------------------------------------------------------------------------------

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  auto walk = [&](GameObject& o, auto& self) -> void {
    fn(o);
    for (int i = 0; i < o.childCount(); ++i) self(*o.child(i), self);
  };
  for (Scene* s : scenes_->loadedScenes()) {
    for (int i = 0; i < s->rootCount(); ++i) walk(*s->root(i), walk);
  }
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    // The walk can't be stopped early, so testing found first keeps the first match.
    if (!found && o.activeInHierarchy() && o.name() == name) found = &o;
  });
  return found;
}

namespace {

// Objects of loaded scenes only: a scene being built or a template being checked is not one.
bool InLoadedScene(const GameObject& o) {
  const Scene* s = o.scene();
  return s && s->live();
}

}  // namespace

GameObject* Engine::FindWithTag(std::string_view tag) const {
  if (tag == kUntagged) {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
      if (!found && o.activeInHierarchy() && o.tag() == tag) found = &o;
    });
    return found;
  }
  if (const TagIndex::List* list = tagIndex_.Find(tag)) {
    for (const auto& [serial, o] : *list) {
      if (o->activeInHierarchy()) return o;
    }
  }
  return nullptr;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(std::string_view tag,
                                                    bool includeInactive) const {
  std::vector<GameObject*> out;
  if (tag == kUntagged) {
    ForEachObject([&](GameObject& o) {
      if ((includeInactive || o.activeInHierarchy()) && o.tag() == tag) out.push_back(&o);
    });
    return out;
  }
  if (const TagIndex::List* list = tagIndex_.Find(tag)) {
    for (const auto& [serial, o] : *list) {
      if (o->activeInHierarchy() || (includeInactive && InLoadedScene(*o))) out.push_back(o);
    }
  }
  return out;
}

GameObject* Engine::FindPath(std::string_view path) const {
  for (Scene* s : scenes_->loadedScenes()) {
    if (GameObject* o = s->FindPath(path)) return o;
  }
  return nullptr;
}

void Engine::SendApplicationPause(bool paused) {
  ForEachObject([&](GameObject& o) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
      Component* c = o.component(i);
      // The same flag, kCbApplication, gates both pause and quit, so a type that has it gets both
      // calls; one it doesn't override lands in the empty base method.
      if (c->isActiveAndEnabled() && (c->type().callbacks & kCbApplication))
        c->OnApplicationPause(paused);
    }
  });
}

void Engine::SendApplicationQuit() {
  ForEachObject([&](GameObject& o) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
      Component* c = o.component(i);
      if (c->isActiveAndEnabled() && (c->type().callbacks & kCbApplication)) c->OnApplicationQuit();
    }
  });
}

}  // namespace hush
