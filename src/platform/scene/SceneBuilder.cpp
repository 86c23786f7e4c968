#include "platform/scene/SceneBuilder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/TextFile.h"
#include "platform/reflect/Codec.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace hush {

namespace {

const char* const kObjectKeys[] = {"name",     "tag",      "layer",      "active", "position",
                                   "euler",    "scale",    "components", "children",
                                   "template", "set"};

bool KnownObjectKey(const std::string& k) {
  for (const char* key : kObjectKeys) {
    if (k == key) return true;
  }
  return false;
}

bool ValidTemplateName(const std::string& n) {
  if (n.empty() || n.size() > 128) return false;
  for (char c : n) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/')) return false;
  }
  // Sub-folders are fine; climbing out of content/templates is not.
  return n.find("..") == std::string::npos && n.front() != '/';
}

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string label, std::string file)
    : engine_(engine), label_(std::move(label)), file_(std::move(file)) {
  ctx_.engine = &engine;
}

SceneBuilder::~SceneBuilder() = default;

bool SceneBuilder::Fail(const std::string& objectPath, const std::string& what) {
  if (error_.empty()) {
    error_ = objectPath.empty() ? label_ + ": " + what : label_ + ": object " + objectPath + ": " + what;
  }
  return false;
}

bool SceneBuilder::Parse(const std::string& text) {
  try {
    doc_ = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // e.what() carries the byte position; keep just the reason.
    std::string what = e.what();
    const size_t p = what.find("parse error");
    return Fail("", "malformed JSON: " + (p == std::string::npos ? what : what.substr(p)));
  }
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
  if (objects != doc_.end() && !objects->is_array()) return Fail("", "field objects: expected a list");
  if (objects == doc_.end()) doc_["objects"] = nlohmann::json::array();
  scene_ = std::make_unique<Scene>(engine_, sceneName_, file_);
  parsed_ = true;
  return true;
}

float SceneBuilder::progress() const {
  if (!parsed_) return 0;
  const size_t n = doc_["objects"].size();
  return n == 0 ? 1.0f : static_cast<float>(nextRoot_) / static_cast<float>(n);
}

bool SceneBuilder::Step(int maxRoots) {
  if (!parsed_ || failed()) return true;
  const auto& objects = doc_["objects"];
  size_t end = objects.size();
  if (maxRoots > 0) end = std::min(end, nextRoot_ + static_cast<size_t>(maxRoots));
  std::vector<std::string> stack;
  for (; nextRoot_ < end; ++nextRoot_) {
    std::unique_ptr<GameObject> o = Build(objects[nextRoot_], nullptr, "", stack, false);
    if (!o) return true;
    scene_->AdoptRoot(std::move(o));
  }
  if (nextRoot_ < objects.size()) return false;
  ResolveFixups();
  return true;
}

std::unique_ptr<Scene> SceneBuilder::TakeScene() { return std::move(scene_); }

const nlohmann::json* SceneBuilder::LoadTemplate(const std::string& name, const std::string& path) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
  if (!ValidTemplateName(name)) {
    Fail(path, "field template: \"" + name + "\" is not a template name");
    return nullptr;
  }
  const std::string file = engine_.config().contentDir + "/templates/" + name + ".json";
  std::string text;
  if (!ReadTextFile(file, text)) {
    Fail(path, "field template: template \"" + name + "\" not found (" + file + ")");
    return nullptr;
  }
  auto doc = std::make_unique<nlohmann::json>(nlohmann::json::parse(text, nullptr, false));
  if (doc->is_discarded() || !doc->is_object()) {
    Fail(path, "field template: " + name + ".json is malformed JSON or not one object");
    return nullptr;
  }
  const nlohmann::json* raw = doc.get();
  templates_[name] = std::move(doc);
  return raw;
}

std::unique_ptr<GameObject> SceneBuilder::Build(const nlohmann::json& desc, GameObject* parent,
                                                const std::string& parentPath,
                                                std::vector<std::string>& templateStack, bool opensScope) {
  if (!desc.is_object()) {
    Fail(parentPath.empty() ? "/" : parentPath, "expected an object description, got " + std::string(JsonKind(desc)));
    return nullptr;
  }
  auto nameIt = desc.find("name");
  std::string name;
  if (nameIt != desc.end() && nameIt->is_string()) name = nameIt->get<std::string>();
  const std::string path = parentPath + "/" + (name.empty() ? "?" : name);
  if (nameIt == desc.end() || !nameIt->is_string() || name.empty()) {
    Fail(path, "field name: required, a non-empty string");
    return nullptr;
  }
  if (name.find('/') != std::string::npos) {
    Fail(path, "field name: must not contain '/'");
    return nullptr;
  }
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
    if (std::find(templateStack.begin(), templateStack.end(), tname) != templateStack.end()) {
      Fail(path, "field template: template \"" + tname + "\" includes itself");
      return nullptr;
    }
    const nlohmann::json* tdoc = LoadTemplate(tname, path);
    if (!tdoc) return nullptr;
    nlohmann::json rootSpec = *tdoc;
    rootSpec["name"] = name;  // the instance's name, so errors and paths read as in the scene
    templateStack.push_back(tname);
    o = Build(rootSpec, parent, parentPath, templateStack, true);
    templateStack.pop_back();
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
        Component* c = type && type->isComponent ? o->GetComponent(*type) : nullptr;
        if (!c) {
          Fail(path, "field set." + typeName + ": the template's root has no component " + typeName);
          return nullptr;
        }
        if (!fields.is_object()) {
          Fail(path, "field set." + typeName + ": expected an object of fields");
          return nullptr;
        }
        if (!ReadComponentFields(*c, fields, path, false)) return nullptr;
      }
    }
  } else {
    if (desc.contains("set")) {
      Fail(path, "field set: only objects made from a template take overrides");
      return nullptr;
    }
    o = std::make_unique<GameObject>(engine_, name);
    // A template's contents resolve "./" against the template's own root.
    if (opensScope) ctx_.scopeRoot = o.get();
    if (!ApplyObjectFields(*o, desc, path)) return nullptr;
  }
  struct ScopeGuard {
    ReadContext& ctx;
    GameObject* outer;
    bool restore;
    ~ScopeGuard() {
      if (restore) ctx.scopeRoot = outer;
    }
  } guard{ctx_, outerScope, opensScope};

  if (auto comps = desc.find("components"); comps != desc.end()) {
    if (!AddComponents(*o, *comps, path)) return nullptr;
  }
  if (auto kids = desc.find("children"); kids != desc.end()) {
    if (!kids->is_array()) {
      Fail(path, "field children: expected a list");
      return nullptr;
    }
    for (const auto& k : *kids) {
      auto child = Build(k, o.get(), path, templateStack, false);
      if (!child) return nullptr;
      child->parent_ = o.get();
      o->children_.push_back(std::move(child));
    }
  }
  return o;
}

bool SceneBuilder::ApplyObjectFields(GameObject& o, const nlohmann::json& desc, const std::string& path) {
  auto vec3 = [&](const char* key, auto apply) {
    auto it = desc.find(key);
    if (it == desc.end()) return true;
    Vec3 v;
    ctx_.error.clear();
    if (!ReadFloats(*it, &v[0], 3, ctx_)) return Fail(path, std::string("field ") + key + ": " + ctx_.error);
    apply(v);
    return true;
  };
  if (!vec3("position", [&](const Vec3& v) { o.transform().SetLocalPosition(v); })) return false;
  if (!vec3("euler", [&](const Vec3& v) { o.transform().SetLocalEulerAngles(v); })) return false;
  if (!vec3("scale", [&](const Vec3& v) { o.transform().SetLocalScale(v); })) return false;
  const ProjectSettings& project = engine_.scenes().project();
  if (auto it = desc.find("tag"); it != desc.end()) {
    if (!it->is_string()) return Fail(path, "field tag: expected a string, got " + std::string(JsonKind(*it)));
    const std::string tag = it->get<std::string>();
    if (!project.HasTag(tag)) return Fail(path, "field tag: unknown tag \"" + tag + "\" (add it to project.json)");
    o.SetTag(tag);
  }
  if (auto it = desc.find("layer"); it != desc.end()) {
    if (it->is_string()) {
      const int l = project.LayerIndex(it->get<std::string>());
      if (l < 0) return Fail(path, "field layer: unknown layer \"" + it->get<std::string>() + "\"");
      o.SetLayer(l);
    } else if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 31) {
      o.SetLayer(it->get<int>());
    } else {
      return Fail(path, "field layer: expected a layer name or 0..31");
    }
  }
  if (auto it = desc.find("active"); it != desc.end()) {
    if (!it->is_boolean()) return Fail(path, "field active: expected a bool, got " + std::string(JsonKind(*it)));
    o.activeSelf_ = it->get<bool>();
  }
  return true;
}

bool SceneBuilder::AddComponents(GameObject& o, const nlohmann::json& list, const std::string& path) {
  if (!list.is_array()) return Fail(path, "field components: expected a list");
  for (const auto& desc : list) {
    if (!desc.is_object()) return Fail(path, "field components: each component is an object with a \"type\"");
    auto t = desc.find("type");
    if (t == desc.end() || !t->is_string()) return Fail(path, "field components: a component lacks its \"type\"");
    const std::string typeName = t->get<std::string>();
    const TypeInfo* type = engine_.types().Find(typeName);
    if (!type || !type->isComponent) return Fail(path, "unknown component type \"" + typeName + "\"");
    if (!type->factory) return Fail(path, "component type \"" + typeName + "\" cannot be created (abstract)");
    Component* c = o.AddComponent(*type);
    if (!ReadComponentFields(*c, desc, path, true)) return false;
  }
  return true;
}

bool SceneBuilder::ReadComponentFields(Component& c, const nlohmann::json& fields, const std::string& path,
                                       bool skipType) {
  const TypeInfo& type = c.type();
  for (auto& [key, value] : fields.items()) {
    if (skipType && key == "type") continue;
    if (key == "enabled") {
      if (!value.is_boolean()) {
        return Fail(path, "field " + type.name + ".enabled: expected a bool, got " + JsonKind(value));
      }
      c.enabled_ = value.get<bool>();
      continue;
    }
    const FieldInfo* f = type.FindField(key);
    if (!f) return Fail(path, "field " + type.name + "." + key + ": unknown field");
    ctx_.error.clear();
    ctx_.location = label_ + ": object " + path + ": field " + type.name + "." + key;
    if (!f->read(&c, value, ctx_)) return Fail(path, "field " + type.name + "." + key + ": " + ctx_.error);
  }
  return true;
}

GameObject* SceneBuilder::ResolvePath(const std::string& ref, GameObject* scopeRoot) const {
  if (ref.rfind("./", 0) == 0 || ref == ".") {
    const std::string rest = ref.size() > 2 ? ref.substr(2) : std::string();
    if (scopeRoot) return rest.empty() ? scopeRoot : scopeRoot->Find(rest);
    return rest.empty() ? nullptr : scene_->FindPath(rest);
  }
  if (ref.rfind('/', 0) == 0) return scene_->FindPath(ref);
  return nullptr;
}

bool SceneBuilder::ResolveFixups() {
  for (auto& f : ctx_.fixups) {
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
  ctx_.fixups.clear();
  return true;
}

}  // namespace hush
