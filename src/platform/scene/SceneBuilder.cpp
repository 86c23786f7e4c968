/*
 * Turns scene or template JSON into a tree of objects in two phases: Build creates objects,
 * components and plain values recursively, while references are queued in ctx_.fixups and resolved
 * once their targets can exist. A scene goes through Parse, then Step until it returns true, then
 * a check of failed(), then TakeScene. BuildTemplate skips Parse and returns a detached tree. Both
 * share the object and component counters, the template stack and error_, and the first error ends
 * the build.
 */
#include "platform/scene/SceneBuilder.h"

#include <algorithm>

#include "platform/base/JsonParse.h"
#include "platform/reflect/Codec.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateLibrary.h"

namespace hush {

namespace {

const char* const kObjectKeys[] = {"name",     "tag",      "layer", "active",
                                   "position", "euler",    "scale", "components",
                                   "children", "template", "set"};

bool KnownObjectKey(const std::string& k) {
  for (const char* key : kObjectKeys) {
    if (k == key) return true;
  }
  return false;
}

// Paths of deep trees run to thousands of characters: an error line keeps both ends.
std::string ShortPath(const std::string& path) {
  // Paths up to 2 * 120 + 5 = 245 characters are kept whole. Longer ones are cut at the first
  // slash from position 120 on and the last slash at least 120 from the end, so names are not
  // split. If those slashes are missing or meet, the full path is returned.
  constexpr size_t kKeep = 120;
  if (path.size() <= 2 * kKeep + 5) return path;
  const size_t headEnd = path.find('/', kKeep);
  const size_t tailStart = path.rfind('/', path.size() - kKeep);
  if (headEnd == std::string::npos || tailStart == std::string::npos || tailStart <= headEnd)
    return path;
  return path.substr(0, headEnd) + "/..." + path.substr(tailStart);
}

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string label, std::string file)
    : engine_(engine), label_(std::move(label)), file_(std::move(file)) {
  ctx_.engine = &engine;
}

SceneBuilder::~SceneBuilder() = default;

bool SceneBuilder::Fail(const std::string& objectPath, const std::string& what) {
  // The first message is kept, so a caller further up the recursion cannot replace the precise
  // cause with a vaguer one. Returning false lets callers write return Fail(...).
  if (error_.empty()) {
    error_ = objectPath.empty() ? label_ + ": " + what
                                : label_ + ": object " + ShortPath(objectPath) + ": " + what;
  }
  return false;
}

bool SceneBuilder::Parse(const std::string& text) {
  std::string why;
  if (!ParseJsonLimited(text, doc_, why)) return Fail("", why);
  if (!doc_.is_object()) return Fail("", "malformed scene: the top level must be an object");
  for (auto& [k, v] : doc_.items()) {
    if (k != "scene" && k != "objects") return Fail("", "unknown key '" + k + "' at the top level");
  }
  auto name = doc_.find("scene");
  if (name == doc_.end() || !name->is_string() || name->get<std::string>().empty()) {
    return Fail("", "field scene: expected the scene's name as a string");
  }
  sceneName_ = name->get<std::string>();
  auto objects = doc_.find("objects");
  if (objects != doc_.end() && !objects->is_array())
    return Fail("", "field objects: expected a list");
  // Step and progress index doc_["objects"] without looking for it first, and on a const document
  // that requires the key to exist. A scene without the list therefore becomes one with an empty
  // list.
  if (objects == doc_.end()) doc_["objects"] = nlohmann::json::array();
  scene_ = std::make_unique<Scene>(engine_, sceneName_, file_);
  parsed_ = true;
  return true;
}

float SceneBuilder::progress() const {
  if (!parsed_) return 0;
  const size_t n = doc_["objects"].size();
  // An empty scene counts as complete, which also avoids dividing by zero. With 32 of 128 roots
  // built the result is 0.25.
  return n == 0 ? 1.0f : static_cast<float>(nextRoot_) / static_cast<float>(n);
}

// True means there is nothing more to do, which covers failure and a builder that was never parsed
// as well as success. nextRoot_ carries the position from one call to the next.
bool SceneBuilder::Step(int maxRoots) {
  if (!parsed_ || failed()) return true;
  const auto& objects = doc_["objects"];
  size_t end = objects.size();
  // With 100 roots, 64 already built and maxRoots 64, the end is min(100, 128) = 100, so the last
  // slice is simply shorter.
  if (maxRoots > 0) end = std::min(end, nextRoot_ + static_cast<size_t>(maxRoots));
  for (; nextRoot_ < end; ++nextRoot_) {
    std::unique_ptr<GameObject> o = Build(objects[nextRoot_], "", 1, nullptr, false);
    if (!o) return true;
    scene_->AdoptRoot(std::move(o));
  }
  if (nextRoot_ < objects.size()) return false;
  // References wait until the last root is in place, because an object may point to a root listed
  // after it. The result needs no check here: a failure is recorded in error_, which failed()
  // reads.
  ResolveFixups();
  return true;
}

std::unique_ptr<Scene> SceneBuilder::TakeScene() {
  return std::move(scene_);
}

std::unique_ptr<GameObject> SceneBuilder::BuildTemplate(const std::string& name,
                                                        const GameObject* parent,
                                                        bool resolveSceneRefs) {
  sceneRefs_ = resolveSceneRefs;
  // The copy's root starts at level 1 plus one for each ancestor of the parent, itself included.
  // Under a parent that is itself a root it starts at 2, so the nesting limit applies to the final
  // position and not to the template alone.
  int depth = 1;
  for (const GameObject* p = parent; p; p = p->parent()) ++depth;
  std::string why;
  const nlohmann::json* doc = engine_.templates().Find(name, why);
  if (!doc) {
    Fail("", why);
    return nullptr;
  }
  const std::string parentPath = parent ? parent->path() : std::string();
  auto nameIt = doc->find("name");
  const std::string rootName =
      nameIt != doc->end() && nameIt->is_string() ? nameIt->get<std::string>() : name;
  // The name is on the stack before the build starts, so a template that refers back to itself,
  // directly or through others, is caught in Build.
  templateStack_.push_back(name);
  std::unique_ptr<GameObject> o = Build(*doc, parentPath, depth, &rootName, true);
  templateStack_.pop_back();
  if (!o || !ResolveFixups()) return nullptr;
  return o;
}

// Validates the description, creates the object (or has a nested call create it from a template),
// then adds components and children. instanceName, when given, replaces the description's own
// name. opensScope marks a template's root document. Null means error_ is set, and the partly
// built subtree is destroyed as the owning pointers unwind.
std::unique_ptr<GameObject> SceneBuilder::Build(const nlohmann::json& desc,
                                                const std::string& parentPath, int depth,
                                                const std::string* instanceName, bool opensScope) {
  if (!desc.is_object()) {
    Fail(parentPath.empty() ? "/" : parentPath,
         "expected an object description, got " + std::string(JsonKind(desc)));
    return nullptr;
  }
  // A template's root takes the name of the object made from it.
  std::string name;
  auto nameIt = desc.find("name");
  if (instanceName) {
    name = *instanceName;
  } else if (nameIt != desc.end() && nameIt->is_string()) {
    name = nameIt->get<std::string>();
  }
  // The path goes into error messages, so an overlong name is cut to 40 characters here, before
  // the length check below reports it.
  const std::string shown = name.size() > kMaxNameLength ? name.substr(0, 40) + "..." : name;
  const std::string path = parentPath + "/" + (name.empty() ? "?" : shown);
  if (!instanceName && (nameIt == desc.end() || !nameIt->is_string() || name.empty())) {
    Fail(path, "field name: required, a non-empty string");
    return nullptr;
  }
  // A slash separates names in object paths, so an object with one in its name could not be found
  // by path.
  if (name.find('/') != std::string::npos) {
    Fail(path, "field name: must not contain '/'");
    return nullptr;
  }
  if (name.size() > kMaxNameLength) {
    Fail(path, "field name: longer than " + std::to_string(kMaxNameLength) + " characters");
    return nullptr;
  }
  // This also bounds the recursion, since each level of children is one more nested call.
  if (depth > kMaxObjectDepth) {
    Fail(path, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    return nullptr;
  }
  // Unknown keys are errors, so a misspelled field is reported instead of being silently ignored.
  for (auto& [k, v] : desc.items()) {
    if (!KnownObjectKey(k)) {
      Fail(path, "unknown field '" + k + "'");
      return nullptr;
    }
  }

  std::unique_ptr<GameObject> o;
  GameObject* const outerScope = ctx_.scopeRoot;
  if (auto t = desc.find("template"); t != desc.end()) {
    if (!t->is_string()) {
      Fail(path, "field template: expected a string, got " + std::string(JsonKind(*t)));
      return nullptr;
    }
    const std::string tname = t->get<std::string>();
    // The depth limit cannot stand in for this check: a template root is built at the same depth
    // as the object using it, so a cycle through roots alone would never get deeper.
    if (std::find(templateStack_.begin(), templateStack_.end(), tname) != templateStack_.end()) {
      Fail(path, "field template: template \"" + tname + "\" includes itself");
      return nullptr;
    }
    std::string why;
    const nlohmann::json* tdoc = engine_.templates().Find(tname, why);
    if (!tdoc) {
      Fail(path, "field template: " + why);
      return nullptr;
    }
    templateStack_.push_back(tname);
    // The object is the template's root itself, not a parent of it, so it keeps this path and
    // depth and takes this object's name. The nested call counts it towards kMaxObjects, which is
    // why this branch does not.
    o = Build(*tdoc, parentPath, depth, &name, true);
    templateStack_.pop_back();
    if (!o) return nullptr;
    // Overrides and additions from the scene resolve in the scene's scope.
    if (!ApplyObjectFields(*o, desc, path)) return nullptr;
    if (auto set = desc.find("set"); set != desc.end()) {
      if (!set->is_object()) {
        Fail(path, "field set: expected an object of component types");
        return nullptr;
      }
      for (auto& [typeName, fields] : set->items()) {
        const TypeInfo* type = engine_.types().Find(typeName);
        // Overrides reach only components the template has already supplied. The description's own
        // "components" list is added further down, so it cannot be a target of "set".
        Component* c = type && type->isComponent ? o->GetComponent(*type) : nullptr;
        if (!c) {
          Fail(path,
               "field set." + typeName + ": the template's root has no component " + typeName);
          return nullptr;
        }
        if (!fields.is_object()) {
          Fail(path, "field set." + typeName + ": expected an object of fields");
          return nullptr;
        }
        // skipType is false because the type is the key of the "set" entry. A "type" key inside is
        // looked up like an ordinary field.
        if (!ReadComponentFields(*c, fields, path, false)) return nullptr;
      }
    }
  } else {
    if (desc.contains("set")) {
      Fail(path, "field set: only objects made from a template take overrides");
      return nullptr;
    }
    // The count is raised before the comparison, so object 100000 is accepted and object 100001
    // fails.
    if (++objects_ > kMaxObjects) {
      Fail(path, "more than " + std::to_string(kMaxObjects) + " objects (templates included)");
      return nullptr;
    }
    o = std::make_unique<GameObject>(engine_, name);
    // A template's contents resolve "./" against the template's own root.
    if (opensScope) ctx_.scopeRoot = o.get();
    if (!ApplyObjectFields(*o, desc, path)) return nullptr;
  }
  // Puts the enclosing scope back on each return from here on, after components and children have
  // been read. Without it, siblings built after a template's contents would resolve "./" against
  // the wrong root.
  struct ScopeGuard {
    ReadContext& ctx;
    GameObject* outer;
    bool restore;
    ~ScopeGuard() {
      if (restore) ctx.scopeRoot = outer;
    }
  } guard{ctx_, outerScope, opensScope};

  // For an object made from a template, these components and the children below are added to what
  // the template brought, and replace nothing.
  if (auto comps = desc.find("components"); comps != desc.end()) {
    if (!AddComponents(*o, *comps, path)) return nullptr;
  }
  if (auto kids = desc.find("children"); kids != desc.end()) {
    if (!kids->is_array()) {
      Fail(path, "field children: expected a list");
      return nullptr;
    }
    o->children_.reserve(o->children_.size() + kids->size());
    for (const auto& k : *kids) {
      auto child = Build(k, path, depth + 1, nullptr, false);
      if (!child) return nullptr;
      // The child is linked only once its whole subtree is built. Until then it has no parent to
      // ask for a path, which is why the path is passed down as a string.
      child->parent_ = o.get();
      o->children_.push_back(std::move(child));
    }
  }
  return o;
}

// An absent key leaves the current value alone. That lets the same code fill a new object and lay
// a scene's overrides over a finished template root.
bool SceneBuilder::ApplyObjectFields(GameObject& o, const nlohmann::json& desc,
                                     const std::string& path) {
  auto vec3 = [&](const char* key, auto apply) {
    auto it = desc.find(key);
    if (it == desc.end()) return true;
    Vec3 v;
    ctx_.error.clear();
    if (!ReadFloats(*it, &v[0], 3, ctx_))
      return Fail(path, std::string("field ") + key + ": " + ctx_.error);
    apply(v);
    return true;
  };
  if (!vec3("position", [&](const Vec3& v) { o.transform().SetLocalPosition(v); })) return false;
  if (!vec3("euler", [&](const Vec3& v) { o.transform().SetLocalEulerAngles(v); })) return false;
  if (!vec3("scale", [&](const Vec3& v) { o.transform().SetLocalScale(v); })) return false;
  const ProjectSettings& project = engine_.scenes().project();
  if (auto it = desc.find("tag"); it != desc.end()) {
    if (!it->is_string())
      return Fail(path, "field tag: expected a string, got " + std::string(JsonKind(*it)));
    const std::string tag = it->get<std::string>();
    if (!project.HasTag(tag))
      return Fail(path, "field tag: unknown tag \"" + tag + "\" (add it to project.json)");
    o.SetTag(tag);
  }
  if (auto it = desc.find("layer"); it != desc.end()) {
    if (it->is_string()) {
      const int l = project.LayerIndex(it->get<std::string>());
      if (l < 0) return Fail(path, "field layer: unknown layer \"" + it->get<std::string>() + "\"");
      o.SetLayer(l);
    } else if (it->is_number_unsigned() && it->get<uint64_t>() <= 31) {
      o.SetLayer(static_cast<int>(it->get<uint64_t>()));
    } else {
      return Fail(path, "field layer: expected a layer name or 0..31");
    }
  }
  if (auto it = desc.find("active"); it != desc.end()) {
    if (!it->is_boolean())
      return Fail(path, "field active: expected a bool, got " + std::string(JsonKind(*it)));
    // Only the flag is stored here. Activation and its callbacks come later, when the finished
    // scene is activated.
    o.activeSelf_ = it->get<bool>();
  }
  return true;
}

bool SceneBuilder::AddComponents(GameObject& o, const nlohmann::json& list,
                                 const std::string& path) {
  if (!list.is_array()) return Fail(path, "field components: expected a list");
  o.components_.reserve(o.components_.size() + list.size());
  for (const auto& desc : list) {
    if (!desc.is_object())
      return Fail(path, "field components: each component is an object with a \"type\"");
    auto t = desc.find("type");
    if (t == desc.end() || !t->is_string())
      return Fail(path, "field components: a component lacks its \"type\"");
    const std::string typeName = t->get<std::string>();
    const TypeInfo* type = engine_.types().Find(typeName);
    if (!type || !type->isComponent)
      return Fail(path, "unknown component type \"" + typeName + "\"");
    if (!type->factory)
      return Fail(path, "component type \"" + typeName + "\" cannot be created (abstract)");
    // The counter runs across the whole build, not per object, so components from templates add to
    // the same total.
    if (++components_ > kMaxComponents) {
      return Fail(
          path, "more than " + std::to_string(kMaxComponents) + " components (templates included)");
    }
    Component* c = o.AddComponent(*type);
    if (!ReadComponentFields(*c, desc, path, true)) return false;
  }
  return true;
}

bool SceneBuilder::ReadComponentFields(Component& c, const nlohmann::json& fields,
                                       const std::string& path, bool skipType) {
  const TypeInfo& type = c.type();
  for (auto& [key, value] : fields.items()) {
    // In a component list "type" has already chosen the class and is not a field of it.
    if (skipType && key == "type") continue;
    // The on/off switch belongs to the component itself and is handled before the reflected fields
    // are searched.
    if (key == "enabled") {
      if (!value.is_boolean()) {
        return Fail(path,
                    "field " + type.name + ".enabled: expected a bool, got " + JsonKind(value));
      }
      c.enabled_ = value.get<bool>();
      continue;
    }
    const FieldInfo* f = type.FindField(key);
    if (!f) return Fail(path, "field " + type.name + "." + key + ": unknown field");
    ctx_.error.clear();
    // A reference is resolved long after this loop has moved on, so its later error needs the
    // file, object and field noted now, before the read.
    ctx_.location = label_ + ": object " + ShortPath(path) + ": field " + type.name + "." + key;
    if (!f->read(&c, value, ctx_))
      return Fail(path, "field " + type.name + "." + key + ": " + ctx_.error);
  }
  return true;
}

// "." and "./" mean the scope root, and "./Body" is searched below it. With no scope root,
// "./Player/Body" is treated as "/Player/Body", while a bare "." gives null. Text starting with
// neither form also gives null, which the caller reports as a missing target.
GameObject* SceneBuilder::ResolvePath(const std::string& ref, GameObject* scopeRoot) const {
  if (ref.rfind("./", 0) == 0 || ref == ".") {
    const std::string rest = ref.size() > 2 ? ref.substr(2) : std::string();
    if (scopeRoot) return rest.empty() ? scopeRoot : scopeRoot->Find(rest);
    return rest.empty() ? nullptr : ResolvePath("/" + rest, nullptr);
  }
  if (ref.rfind('/', 0) != 0) return nullptr;
  // While a scene is being built, absolute paths search that scene alone, as it is not yet among
  // the loaded ones. A template copy has no scene of its own and searches through the engine.
  return scene_ ? scene_->FindPath(ref) : engine_.FindPath(ref);
}

// Each entry goes from path to object, then to a component if one is named or the field wants one,
// and is then assigned. Errors are written straight to error_ because the location already holds
// the label and object path that Fail would add.
bool SceneBuilder::ResolveFixups() {
  for (auto& f : ctx_.fixups) {
    if (!sceneRefs_ && f.path.rfind('/', 0) == 0) continue;
    GameObject* target = ResolvePath(f.path, f.scopeRoot);
    if (!target) {
      error_ = f.location + ": reference \"" + f.path + "\" does not exist";
      return false;
    }
    Object* value = target;
    const TypeInfo* type = f.want;
    if (!f.component.empty()) {
      const TypeInfo* named = engine_.types().Find(f.component);
      if (!named || !named->isComponent) {
        error_ = f.location + ": unknown component type \"" + f.component + "\"";
        return false;
      }
      // A named component must be of the type the field wants or derive from it, because assign
      // receives just an Object pointer. The named type then replaces the wanted one, making the
      // lookup below more specific.
      if (type && !named->IsA(type)) {
        error_ = f.location + ": component " + f.component + " is not a " + type->name;
        return false;
      }
      type = named;
    }
    if (type) {
      Component* c = target->GetComponent(*type);
      if (!c) {
        error_ = f.location + ": " + f.path + " has no component " + type->name;
        return false;
      }
      value = c;
    }
    f.assign(value);
  }
  // Emptying the list makes a repeated call harmless and keeps a later build from assigning these
  // references again.
  ctx_.fixups.clear();
  return true;
}

}  // namespace hush
