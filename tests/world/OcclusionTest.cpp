/*
 * Builds small JSON scenes and checks what components do to renderers in them: switching them on
 * and off by overlap, copying lightmap data, and choosing a texture. Each test makes its own world
 * and registers the component types before loading, since the scene text names components by type.
 * The visibility tests then move objects through their transforms and run two frames before
 * reading any state, so the overlap change has been handled by then. The lightmap tests run no
 * frames and read their results straight after the load.
 */
#include <gtest/gtest.h>

#include <set>

#include "TestWorld.h"
#include "app/Modules.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "world/CopyLightmapChildren.h"
#include "world/OcclusionObject.h"
#include "world/RandomTexture.h"

namespace hush::test {
namespace {

// Two volumes (the player's ColliderOcclusion shape stands in as plain sphere meshes) over a
// wall with an OcclusionObject, and one volume on layer 2.
constexpr const char* kScene = R"({"scene": "T", "objects": [
  {"name": "Wall", "components": [{"type": "BoxCollider", "isTrigger": true},
                                  {"type": "MeshRenderer", "mesh": "cube"}, {"type": "OcclusionObject"},
                                  {"type": "SpriteRenderer", "sprite": "generated:circle"}]},
  {"name": "VolumeA", "position": [30, 0, 0], "scale": [4, 4, 4],
   "components": [{"type": "MeshRenderer", "mesh": "sphere", "enabled": false}, {"type": "ColliderOcclusion"},
                  {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
  {"name": "VolumeB", "position": [-30, 0, 0], "scale": [4, 4, 4],
   "components": [{"type": "MeshRenderer", "mesh": "sphere", "enabled": false}, {"type": "ColliderOcclusion"},
                  {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
  {"name": "Ignored", "layer": 2, "position": [0, 0, 30],
   "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "MeshRenderer", "mesh": "cube"},
                  {"type": "OcclusionObject"}]}]})";

// Visibility follows a count of overlapping volumes rather than a flag. The test takes colInSight_
// through 0, 1, 2, 1, 0 and expects the renderers off only at the two ends.
TEST(Occlusion, AnObjectStaysVisibleUntilEveryVolumeHasLeft) {
  TestWorld w;
  RegisterAllTypes(w->types());
  ASSERT_TRUE(w.Load(kScene));
  w.Frames(2);
  OcclusionObject* wall = w.Find("/Wall")->GetComponent<OcclusionObject>();
  MeshRenderer* ren = w.Find("/Wall")->GetComponent<MeshRenderer>();
  SpriteRenderer* sprite = w.Find("/Wall")->GetComponent<SpriteRenderer>();
  // Both volumes start 30 units away on the x axis and the wall sits at the origin, so nothing
  // overlaps it yet and it must already be hidden.
  EXPECT_FALSE(wall->Visible_);
  EXPECT_FALSE(ren->enabled());
  EXPECT_FALSE(sprite->enabled()) << "a sprite hides with its mesh";
  GameObject* a = w.Find("/VolumeA");
  GameObject* b = w.Find("/VolumeB");
  a->transform().SetPosition(Vec3(0));
  w.Frames(2);
  EXPECT_TRUE(ren->enabled());
  EXPECT_TRUE(sprite->enabled());
  // B joins while A is still on the wall, so the second entry has to raise the count to 2 instead
  // of merely setting visible again.
  b->transform().SetPosition(Vec3(0));
  w.Frames(2);
  EXPECT_EQ(wall->colInSight_, 2);
  // One of two volumes leaves: 2 - 1 = 1, so the mesh must stay on. A plain on/off flag cleared at
  // the first exit would fail here.
  a->transform().SetPosition(Vec3(30, 0, 0));
  w.Frames(2);
  EXPECT_EQ(wall->colInSight_, 1);
  EXPECT_TRUE(ren->enabled());
  // The last volume leaves, the count reaches 0, and mesh and sprite go off together.
  b->transform().SetPosition(Vec3(-30, 0, 0));
  w.Frames(2);
  EXPECT_EQ(wall->colInSight_, 0);
  EXPECT_FALSE(ren->enabled());
  EXPECT_FALSE(sprite->enabled());

  // A collider on layer 2 never changes visibility.
  a->transform().SetPosition(Vec3(0, 0, 30));
  // The same two-frame wait was enough to show the wall above, so a false result here does not
  // come from reading too early.
  w.Frames(2);
  EXPECT_FALSE(w.Find("/Ignored")->GetComponent<OcclusionObject>()->Visible_);
}

// The far-clip sphere switches what enters and leaves it: a mesh, a sprite, an interactable's
// children of both kinds.
TEST(Occlusion, TheFarClipSphereSwitchesMeshesAndSprites) {
  TestWorld w;
  RegisterAllTypes(w->types());
  ASSERT_TRUE(w.Load(R"({"scene": "T", "objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "farClipPlane": 5}]},
    {"name": "Range", "components": [{"type": "SphereCollider"}, {"type": "SphereOcclusion"},
                                     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
    {"name": "Mesh", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
                                                            {"type": "MeshRenderer", "mesh": "cube"}]},
    {"name": "Sprite", "position": [20, 0, 3], "components": [{"type": "BoxCollider", "isTrigger": true},
        {"type": "SpriteRenderer", "sprite": "generated:circle"}]},
    {"name": "Thing", "tag": "Interactable", "position": [20, 0, 6],
     "components": [{"type": "BoxCollider", "isTrigger": true}],
     "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "cube"}]},
                  {"name": "Label", "components": [{"type": "SpriteRenderer", "sprite": "generated:circle"}]}]}]})"));
  w.Frames(2);
  // Both helpers look the object up by path at each call, so they return the current state. The
  // path must exist and carry that renderer, as neither helper checks for null.
  auto mesh = [&](const char* p) { return w.Find(p)->GetComponent<MeshRenderer>()->enabled(); };
  auto sprite = [&](const char* p) { return w.Find(p)->GetComponent<SpriteRenderer>()->enabled(); };
  GameObject* range = w.Find("/Range");
  // The objects lie 3, 0 and 3 units from the new centre. This first entry is there so that the
  // following move is a real exit; nothing is asserted until then.
  range->transform().SetPosition(Vec3(20, 0, 3));  // all three within 5
  w.Frames(2);
  range->transform().SetPosition(Vec3(-40, 0, 0));  // and out again: each is switched off
  w.Frames(2);
  EXPECT_FALSE(mesh("/Mesh"));
  EXPECT_FALSE(sprite("/Sprite"));
  // Thing holds only the collider and the Interactable tag; its renderers sit on the children Body
  // and Label, so the switch has to reach down to them.
  EXPECT_FALSE(mesh("/Thing/Body"));
  EXPECT_FALSE(sprite("/Thing/Label"));
  // Everything was just seen switched off, so finding it on after this move shows that entering
  // did it, not a default.
  range->transform().SetPosition(Vec3(20, 0, 3));
  w.Frames(2);
  EXPECT_TRUE(mesh("/Mesh"));
  EXPECT_TRUE(sprite("/Sprite"));
  EXPECT_TRUE(mesh("/Thing/Body"));
  EXPECT_TRUE(sprite("/Thing/Label"));
}

// The source gets five child renderers and the target six. The mismatch must be reported in the
// log with the name of the target object.
TEST(Lightmaps, MismatchedHierarchiesCopyNothingAndNameTheTarget) {
  std::string renderers5, renderers6;
  // Builds children R0 to R5, each with a lightmapIndex equal to its number. The source list stops
  // after R4, and the comma goes before every entry but the first to keep the JSON valid.
  for (int i = 0; i < 6; ++i) {
    const std::string r =
        R"({"name": "R)" + std::to_string(i) +
        R"(", "components": [{"type": "MeshRenderer", "mesh": "cube", "lightmapIndex": )" +
        std::to_string(i) + "}]}";
    if (i < 5) renderers5 += (i ? "," : "") + r;
    renderers6 += (i ? "," : "") + r;
  }
  // Created before the scene loads because the message is expected during the load itself; no
  // frame is run afterwards.
  LogCapture log;
  TestWorld w;
  RegisterAllTypes(w->types());
  ASSERT_TRUE(w.Load(R"({"scene": "T", "objects": [{"name": "Source", "children": [)" + renderers5 +
                     R"(]}, {"name": "Target", "components": [{"type": "CopyLightmapChildren",
                     "_SourceLightmap": {"ref": "/Source"}}], "children": [)" +
                     renderers6 + "]}]}"));
  EXPECT_TRUE(log.Has("CopyLightmaps: Source and Target Objects not matching on: Target"));
  EXPECT_EQ(w.Find("/Target/R3")->GetComponent<MeshRenderer>()->lightmapIndex, 3);
}

// With one renderer on each side the hierarchies match, so index 4 and the scale and offset of the
// source must arrive on the target, whose scene entry sets neither.
TEST(Lightmaps, MatchingHierarchiesCopyPairwiseAndReset) {
  TestWorld w;
  RegisterAllTypes(w->types());
  ASSERT_TRUE(w.Load(R"({"scene": "T", "objects": [
    {"name": "Source", "components": [{"type": "MeshRenderer", "mesh": "cube", "lightmapIndex": 4,
      "lightmapScaleOffset": [0.5, 0.5, 0.25, 0]}]},
    {"name": "Target", "components": [{"type": "MeshRenderer", "mesh": "cube"},
      {"type": "CopyLightmapChildren", "_SourceLightmap": {"ref": "/Source"}}]}]})"));
  MeshRenderer* t = w.Find("/Target")->GetComponent<MeshRenderer>();
  EXPECT_EQ(t->lightmapIndex, 4);
  EXPECT_EQ(t->lightmapScaleOffset, Vec4(0.5f, 0.5f, 0.25f, 0));
  // Reset does not go back to the source's values: the index becomes -1, and the scale and offset
  // become 1, 1 and 0, 0.
  w.Find("/Target")->GetComponent<CopyLightmapChildren>()->ResetLightmaps();
  EXPECT_EQ(t->lightmapIndex, -1);
  EXPECT_EQ(t->lightmapScaleOffset, Vec4(1, 1, 0, 0));
}

// Only slots 2 and 4 are filled in the scene, so the choice must work with gaps between the slots.
TEST(RandomTexture, ChoosesOnlyAmongTheTexturesSet) {
  TestWorld w;
  RegisterAllTypes(w->types());
  ASSERT_TRUE(w.Load(R"({"scene": "T", "objects": [{"name": "Tiles", "components": [
    {"type": "MeshRenderer", "mesh": "cube"},
    {"type": "RandomTexture", "_Texture2": "generated:wood", "_Texture4": "generated:noise"}]}]})"));
  w.Frames(1);
  RandomTexture* r = w.Find("/Tiles")->GetComponent<RandomTexture>();
  // The vector comparison fixes size and order: the filled slots are packed in slot order, with no
  // empty entries for the others.
  EXPECT_EQ(r->TexList_, (std::vector<std::string>{"generated:wood", "generated:noise"}));
  std::set<std::string> seen;
  // Repeated draws make it very unlikely to miss a texture by chance: with two equally likely,
  // independent choices, 40 draws all giving the same one has a probability of 2 / 2^40.
  for (int i = 0; i < 40; ++i) {
    r->SetRandomTexture();
    seen.insert(w.Find("/Tiles")->GetComponent<MeshRenderer>()->material.texture);
  }
  // Equality of the sets checks both directions: each filled texture turned up at least once, and
  // nothing else was ever put on the material.
  EXPECT_EQ(seen, (std::set<std::string>{"generated:wood", "generated:noise"}));
}

}  // namespace
}  // namespace hush::test
