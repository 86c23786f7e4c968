/*
 * Keeps a drawable copy of the navigation mesh. LateUpdate compares the system's mesh version with
 * the last one seen and, on a change, Rebuild fetches the triangles, publishes them in the
 * MeshLibrary under a new name and points the renderer of a separate view object at it. Enabling
 * and disabling only toggle that object, and destroying the component removes both object and
 * mesh.
 */
#include "platform/nav/NavMeshDebugView.h"

#include <nlohmann/json.hpp>

#include <memory>

#include "platform/base/Log.h"
#include "platform/mesh/MeshData.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void NavMeshDebugView::Reflect(TypeBuilder<NavMeshDebugView>& t) {
  t.Field("color", &NavMeshDebugView::color).Field("lift", &NavMeshDebugView::lift);
}

void NavMeshDebugView::OnEnable() {
  if (GameObject* v = view_.get()) v->SetActive(true);
  // No mesh version is expected to have this value, so the next LateUpdate rebuilds even if
  // nothing changed while the view was off.
  seenVersion_ = ~0u;
}

void NavMeshDebugView::OnDisable() {
  if (GameObject* v = view_.get()) v->SetActive(false);
}

void NavMeshDebugView::OnDestroy() {
  if (GameObject* v = view_.get()) engine().Destroy(v);
  // Adding null under the name withdraws the mesh from the library.
  if (!meshName_.empty()) engine().System<MeshLibrary>().Add(meshName_, nullptr);
}

void NavMeshDebugView::LateUpdate() {
  const NavigationSystem* nav = engine().FindSystem<NavigationSystem>();
  // Without a navigation system the version is 0, which still differs from the initial value and
  // gives one empty rebuild.
  const uint32_t version = nav ? nav->meshVersion() : 0;
  if (version != seenVersion_) {
    seenVersion_ = version;
    Rebuild();
  }
}

void NavMeshDebugView::Rebuild() {
  corners_.clear();
  if (const NavigationSystem* nav = engine().FindSystem<NavigationSystem>())
    nav->AppendDebugTriangles(corners_);

  const TypeInfo* renderer = engine().types().Find("MeshRenderer");
  if (!renderer) {
    if (!warned_) log::Warning("NavMeshDebugView '{}': no MeshRenderer type to draw with", name());
    warned_ = true;
    return;
  }
  auto mesh = std::make_shared<MeshData>();
  mesh->name = "navmesh";
  mesh->positions.reserve(corners_.size());
  // Lift and colour are read only during a rebuild, so changing them shows with the next mesh.
  for (const Vec3& c : corners_) mesh->positions.push_back(c + Vec3(0, lift, 0));
  mesh->normals.assign(corners_.size(), kUp);
  mesh->uvs.assign(corners_.size(), Vec2(0));
  mesh->indices.resize(corners_.size());
  // Corners are not shared between triangles, so the indices simply count up.
  for (size_t i = 0; i < corners_.size(); ++i) mesh->indices[i] = static_cast<uint32_t>(i);
  mesh->RecalculateBounds();

  // A fresh name per mesh: renderers resolve names once.
  MeshLibrary& library = engine().System<MeshLibrary>();
  if (!meshName_.empty()) library.Add(meshName_, nullptr);
  meshName_ = "navmesh-debug/" + name() + "/" + std::to_string(++serial_);
  library.Add(meshName_, std::move(mesh));

  GameObject* v = view_.get();
  if (!v) {
    // A root of its own: the triangles are in world space, whatever the pose of this object.
    v = engine().CreateObject(name() + " NavMesh");
    v->AddComponent(*renderer);
    view_ = v;
  }
  Component* r = v->GetComponent(*renderer);
  if (!r) return;
  ReadContext ctx;
  ctx.engine = &engine();
  // Sets the renderer's fields by name through reflection; a field it lacks is skipped.
  const auto set = [&](const char* field, const nlohmann::json& value) {
    if (const FieldInfo* f = renderer->FindField(field)) f->read(static_cast<void*>(r), value, ctx);
  };
  set("mesh", meshName_);
  set("material", nlohmann::json{{"color", {color.x, color.y, color.z, color.w}}, {"unlit", true}});
  set("castShadows", false);
  // An empty mesh hides the object instead of drawing nothing.
  v->SetActive(!corners_.empty() && isActiveAndEnabled());
}

}  // namespace hush
