/*
 * Writes the loaded scenes out as one JSON value. DumpWorld has DumpObject describe each object,
 * whose component fields are read through their type descriptions, so no component type is named
 * here. Objects form a flat list in visiting order, and nesting shows only in their paths.
 */
#include "platform/scene/SceneDump.h"

#include <nlohmann/json.hpp>

#include "platform/reflect/Codec.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace hush {

namespace {

json Vec(const Vec3& v) {
  return json::array({v.x, v.y, v.z});
}

}  // namespace

json DumpObject(Engine& engine, const GameObject& o) {
  WriteContext ctx{&engine};
  json comps = json::array();
  // Access by index also yields components marked for destruction but not yet removed, which
  // GetComponent skips.
  for (size_t i = 0; i < o.componentCount(); ++i) {
    const Component* c = o.component(i);
    // Starts as an object so that a component without fields gives {} rather than null.
    json fields = json::object();
    c->type().ForEachField([&](const FieldInfo& f) { fields[f.name] = f.write(c, ctx); });
    comps.push_back(
        {{"type", c->type().name}, {"enabled", c->enabled()}, {"fields", std::move(fields)}});
  }
  // A child switched on under an inactive parent shows active true but activeInHierarchy false.
  return {{"path", o.path()},
          {"name", o.name()},
          {"tag", o.tag()},
          {"layer", o.layer()},
          {"active", o.activeSelf()},
          {"activeInHierarchy", o.activeInHierarchy()},
          {"position", Vec(o.transform().position())},
          {"euler", Vec(o.transform().eulerAngles())},
          {"localPosition", Vec(o.transform().localPosition())},
          {"localScale", Vec(o.transform().localScale())},
          {"components", std::move(comps)}};
}

json DumpWorld(Engine& engine) {
  json objects = json::array();
  size_t count = 0;
  // Inactive objects are visited and counted too.
  engine.ForEachObject([&](GameObject& o) {
    objects.push_back(DumpObject(engine, o));
    ++count;
  });
  json summary = {{"objects", count}, {"routines", engine.routines().activeCount()}};
  engine.Summarize(summary);
  return {
      {"frame", engine.clock().frameCount()},    {"time", engine.clock().time()},
      {"timeScale", engine.clock().timeScale()}, {"activeScene", engine.scenes().activeSceneName()},
      {"summary", std::move(summary)},           {"objects", std::move(objects)}};
}

}  // namespace hush
