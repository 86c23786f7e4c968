/*
 * Drives the player's interaction rig in small simulated levels and checks what comes into focus,
 * what the action input does to it, which locks let it through and in what order an object's
 * action components run. It ends with inspecting an object, the fixed camera and the reticle. Most
 * tests put a box on the view line with BoxAt, let Load run two frames so that focus is found,
 * change something, run more frames and read the state back. Table tests build a new
 * InteractionWorld for each row, so a used item or an opened lock can't leak into the next row.
 */
#include <gtest/gtest.h>

#include "InteractionWorld.h"
#include "interaction/ReticleSprite.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/vr/VrRuntime.h"

namespace hush::test {
namespace {

// Starts with a comma because BoxAt pastes it straight after its BoxCollider entry in the
// component list.
const char* kUsable = R"(, {"type": "Interactable", "_PermanentUnlock": false})";

// Reach: interactables up to _interactionDistance, enemies up to _enemyDistance.
TEST(InteractionsFocus, ReachTable) {
  struct Row {
    const char* tag;
    // Measured from the camera's near plane to the near face of the box, not to its centre. For
    // 1.84 BoxAt puts the centre at z 1.84 + 0.05 + 0.1 = 1.99, so the face is at 1.89, which is
    // 1.84 beyond the near plane at 0.05.
    float distance;
    float reach;  // _interactionDistance (VR modes add 0.45)
    bool inFocus;
  } rows[] = {
      {"Interactable", 1.84f, 1.85f, true}, {"Interactable", 1.87f, 1.85f, false},
      {"Interactable", 2.29f, 2.3f, true},  {"Interactable", 2.32f, 2.3f, false},
      {"Enemy", 14.9f, 1.85f, true},        {"Enemy", 15.1f, 1.85f, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.tag << " at " << r.distance << " reach " << r.reach);
    InteractionWorld w;
    // An enemy gets no Interactable: its tag alone has to bring it into focus, and at 14.9 it does
    // so far beyond the reach of 1.85 set for that row.
    ASSERT_TRUE(
        w.Load({BoxAt("Thing", r.distance, r.tag, std::string(r.tag) == "Enemy" ? "" : kUsable)}));
    // Load has already run two frames with the rig's own reach, so the new value shows in the
    // focus only after the frames below.
    w.interactions()->SetInteractionDistance(r.reach);
    w.Frames(2);
    EXPECT_EQ(w.focus() != nullptr, r.inFocus);
  }
}

TEST(InteractionsFocus, AWallInFrontOrALayerOutsideTheMaskDecides) {
  {
    InteractionWorld w;
    // Both boxes lie on the same view line. The wall has no usable tag, yet as the nearer hit it
    // must end the search and not be skipped in favour of the box behind it.
    ASSERT_TRUE(w.Load({BoxAt("Wall", 0.8f), BoxAt("Thing", 1.5f, "Interactable", kUsable)}));
    EXPECT_EQ(w.focus(), nullptr) << "the wall hides it";
  }
  {
    InteractionWorld w;
    ASSERT_TRUE(w.Load({BoxAt("Glass", 0.8f, "Untagged", "", "Water"),
                        BoxAt("Thing", 1.5f, "Interactable", kUsable)}));
    EXPECT_EQ(w.focus(), w.Find("/Thing")) << "the ray passes layers outside _FullLM";
  }
  {
    // The collider sits on a child without its own interactable: the parent's counts.
    InteractionWorld w;
    // The front face is at z 1.15, which is 1.1 from the near plane and so within reach. Focus
    // names the object whose collider was hit, while lRI_ holds the Interactable found on its
    // parent; code that needs the component must not look for it on the focused object alone.
    ASSERT_TRUE(w.Load({R"({"name": "Cupboard", "position": [0, 1.7, 1.2], "components": [
        {"type": "Interactable", "_Name": "Cupboard"}], "children": [{"name": "Front", "tag": "Interactable",
        "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.1]}]}]})"}));
    EXPECT_EQ(w.focus(), w.Find("/Cupboard/Front"));
    EXPECT_EQ(w.interactions()->lRI_.get(), w.Get<Interactable>("/Cupboard"));
  }
}

// The action input of each control mode, through the real input system.
TEST(InteractionsAction, EachControlMode) {
  struct Row {
    int mode;
    const char* how;
    // The expected final value of _used. The false rows pair a mode with another mode's input,
    // which must be ignored.
    bool acts;
  } rows[] = {{0, "E", true},     {0, "mouse", false}, {1, "E", false},   {2, "wait", true},
              {3, "mouse", true}, {3, "E", false},     {4, "hold", true}, {5, "trigger", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " by " << r.how);
    InteractionWorld w;
    ASSERT_TRUE(w.Load({BoxAt("Thing", 1.2f, "Interactable", kUsable)}));
    Interactions* i = w.interactions();
    i->SetInputMode(r.mode);
    i->SetActionKey(static_cast<int>(KeyCode::E));
    i->VRMode = r.mode >= 2;
    w.Frames(2);
    // Without this check a row that expects no action would also pass when the box was simply not
    // in focus.
    ASSERT_EQ(w.focus(), w.Find("/Thing"));
    InputSystem& in = w.engine().System<InputSystem>();
    const std::string how = r.how;
    if (how == "E") {
      w.Press(KeyCode::E);
    } else if (how == "mouse") {
      in.InjectMouseButton(0, true);
      in.InjectMouseButton(0, false, 1);
      w.Frames(2);
    } else if (how == "wait") {
      // Gaze: the auto-click fires after 1.3 s of steady focus.
      w.Frames(3);  // the first frame in mode 2 arms the auto-click; the next focus starts it
      // The box has been in focus since loading. Forgetting it makes the next frame count as a new
      // focus, so the wait is timed from here: 1.2 s is still too short, and 0.3 s more makes 1.5
      // s, past the 1.3 s limit.
      i->lastRecognized.Reset();
      w.Seconds(1.2f);
      EXPECT_FALSE(w.Get<Interactable>("/Thing")->_used) << "not before 1.3 s";
      w.Seconds(0.3f);
    } else if (how == "hold") {
      in.InjectKey(KeyCode::E, true);
      w.Frames(5);
      // Checked while the key is still down, so in this mode the action must not depend on the
      // release.
      EXPECT_EQ(w.Get<Interactable>("/Thing")->_used, true);
    } else if (how == "trigger") {
      VrRuntime& vr = w.engine().System<VrRuntime>();
      vr.controller().connected = true;
      vr.controller().trigger = true;
      w.Frames(2);
    }
    EXPECT_EQ(w.Get<Interactable>("/Thing")->_used, r.acts);
  }
}

TEST(InteractionsAction, NothingInFocusOnlyLogs) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({}));
  // Created after loading, so the message has to come from the key press.
  LogCapture log;
  w.Press(KeyCode::E);
  EXPECT_TRUE(log.Has("No Object in focus"));
}

// Locking rules: locked outright, by an item from the inventory or the hand, at a stage. The
// items are real ones on the player's belt and in the hand, so a rule that takes the wrong
// item, or the right item from the wrong place, fails here.
struct LockRow {
  const char* name;
  // JSON members without braces, spliced into the Interactable entry behind its type.
  const char* fields;
  // The stage the manager is at. The stage the lock asks for is stageNumber in `fields`.
  int stage;
  const char* hand;       // name of the item in the hand, "" for none
  const char* inventory;  // name of the item on the belt, "" for none
  bool opens;
  bool handUsed;       // the hand's item is gone afterwards
  bool inventoryUsed;  // the belt's item is gone afterwards
};

// Stages must match exactly: with stageNumber 2 the lock opens at stage 2 and refuses at 1 and
// also at 3. The belt is searched before the hand, so with a Key in both places only the belt's is
// used up and the hand keeps its own. A refusal of either kind leaves the items where they are.
TEST(InteractableLocks, RulesTable) {
  const LockRow rows[] = {
      {"LockedOutright", R"("locked": true)", 1, "", "", false, false, false},
      {"StageNotReached", R"("stageNumber": 2)", 1, "", "", false, false, false},
      {"StageReached", R"("stageNumber": 2)", 2, "", "", true, false, false},
      {"StagePassed", R"("stageNumber": 2)", 3, "", "", false, false, false},
      {"NoItem", R"("itemName": "Key")", 1, "", "", false, false, false},
      {"KeyInHand", R"("itemName": "Key")", 1, "Key", "", true, true, false},
      {"KeyOnBeltUsedUp", R"("itemName": "Key", "_UseUpItem": true)", 1, "", "Key", true, false,
       true},
      {"NameIsExact", R"("itemName": "Key")", 1, "key", "", false, false, false},
      {"WrongItemInHand", R"("itemName": "Key")", 1, "Gear", "", false, false, false},
      {"WrongItemOnBelt", R"("itemName": "Key")", 1, "", "Gear", false, false, false},
      {"BeltBeforeHand", R"("itemName": "Key")", 1, "Key", "Key", true, false, true},
      {"RightItemOnlyWhereItIs", R"("itemName": "Key")", 1, "Gear", "Key", true, false, true},
      // The stage is checked before the item: a refused key is not used.
      {"StageRefusesHandKey", R"("itemName": "Key", "stageNumber": 3)", 1, "Key", "", false, false,
       false},
      {"StageRefusesBeltKey", R"("itemName": "Key", "stageNumber": 3)", 4, "", "Key", false, false,
       false},
      {"StageAndKey", R"("itemName": "Key", "stageNumber": 3)", 3, "Key", "", true, true, false},
  };
  for (const LockRow& r : rows) {
    SCOPED_TRACE(r.name);
    InteractionWorld w;
    std::vector<std::string> objects = {
        BoxAt("Thing", 1.2f, "Interactable",
              std::string(R"(, {"type": "Interactable", )") + r.fields + "}")};
    const std::string hand = r.hand, belt = r.inventory;
    // The holders have different names and x positions, so two items both called Key still have
    // separate paths and don't overlap.
    if (!hand.empty()) objects.push_back(ItemBehind("InHand", hand, "objItemHands", -1));
    if (!belt.empty()) objects.push_back(ItemBehind("OnBelt", belt, "objItemInventory", 1));
    ASSERT_TRUE(w.Load(objects, r.stage));
    if (!hand.empty()) w.Take("/InHand/" + hand);
    if (!belt.empty()) w.Take("/OnBelt/" + belt);
    Hand* h = w.hand();
    Inventory* inv = w.inventory();
    ASSERT_NE(h, nullptr);
    ASSERT_NE(inv, nullptr);
    w.Frames(1);
    // Confirms that the items really arrived. Otherwise a refused lock could mean only that the
    // player had nothing to offer.
    ASSERT_EQ(h->CheckForItem(), !hand.empty());
    ASSERT_EQ(inv->HasAnyItems(), !belt.empty());
    w.Press(KeyCode::E);
    w.Seconds(1.0f);
    auto* thing = w.Get<Interactable>("/Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(!thing->locked, r.opens);
    // Looks for the item by the row's own name, so the wrong-item rows also prove that a Gear or a
    // lower-case key stays in place.
    if (!hand.empty()) EXPECT_EQ(!h->CheckForItemName(hand), r.handUsed) << "hand";
    if (!belt.empty()) EXPECT_EQ(!inv->CheckForItemName(belt), r.inventoryUsed) << "belt";
  }
}

TEST(InteractableLocks, AnItemHandedOverTurnsTheReticlePositiveNextFrame) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load(
      {BoxAt("Thing", 1.2f, "Interactable", R"(, {"type": "Interactable", "itemName": "Key"})"),
       ItemBehind("Held", "Key", "objItemHands", 0)}));
  auto* sprite =
      w.Get<ReticleSprite>("/Player/Body/Head/Eyes/Camera/Interactions/Reticle/ReticleSprite");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Status_, 1);
  EXPECT_FALSE(w.interactions()->actionAllowed_);
  // The view stays on the box while the item flies in, so permission has to be worked out again
  // during continued focus; checking only when focus is gained would leave the status at 1.
  w.Take("/Held/Key");
  ASSERT_TRUE(w.hand()->CheckForItemName("Key"));
  EXPECT_EQ(sprite->Status_, 2);
  EXPECT_TRUE(w.interactions()->actionAllowed_);
}

// The action components run in the one order, whatever their order on the object.
TEST(InteractableOrder, ComponentsRunInTheTablesOrder) {
  InteractionWorld w;
  // Has to exist before Load, because the warning about the unknown component is expected before
  // any action runs.
  LogCapture log;
  // Two Event_Object actions switch on objects that record it.
  ASSERT_TRUE(
      w.Load({BoxAt("Thing", 1.2f, "Interactable", R"(,
      {"type": "objWeapon"}, {"type": "MeshRenderer", "mesh": "cube"}, {"type": "UnknownAction"},
      {"type": "Event_Object", "_Object": {"ref": "/A"}}, {"type": "Event_Object", "_Object": {"ref": "/B"}},
      {"type": "Interactable", "actionEvent": [{"target": {"ref": "/Thing"}, "call": "UnknownAction.Record", "args": []}]})"),
              R"({"name": "A", "active": false, "components": [{"type": "RecordOnEnable"}]})",
              R"({"name": "B", "active": false, "components": [{"type": "RecordOnEnable"}]})"}));
  EXPECT_TRUE(log.Contains("UnknownAction has no place"));
  Calls().clear();
  w.Get<Interactable>("/Thing")->Action();
  // UnknownAction is listed ahead of both Event_Object components but runs after them: a component
  // without a row goes last. The two events share a row and keep their order on the object, A
  // before B.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"actionEvent", "A", "B", "UnknownAction"}));
  // The path resolves only if the box has become a child of the tray.
  EXPECT_NE(w.Find("/Player/Body/Head/Eyes/Camera/ItemTray/Thing"), nullptr)
      << "the weapon row ran: it flies into the player's tray";
}

TEST(InteractableAuthoring, MistakesAreOneWarningNamingTheObject) {
  InteractionWorld w;
  LogCapture log;
  ASSERT_TRUE(w.Load(
      {R"({"name": "Ghostly", "components": [{"type": "Interactable"}]})",
       R"({"name": "BadDoor", "components": [{"type": "BoxCollider"}, {"type": "Interactable"},
                          {"type": "objDoor", "rotationOrientation": 4}]})",
       R"({"name": "EmptyDrawer", "components": [{"type": "BoxCollider"}, {"type": "Interactable"},
                          {"type": "objDrawer"}]})"}));
  // Load runs two frames, so a count of one also shows that the warning isn't repeated every
  // frame.
  EXPECT_EQ(log.Count("Cant get collider onGhostly"), 1);
  EXPECT_TRUE(log.Contains("/BadDoor: objDoor rotationOrientation 4"));
  EXPECT_TRUE(log.Contains("/EmptyDrawer: objDrawer has no child"));
  w.Get<Interactable>("/EmptyDrawer")->Action();  // carries on
  w.Frames(2);
}

TEST(InteractableManagement, WithoutAManagerTheComponentRemovesItself) {
  // Uses TestWorld directly, since InteractionWorld's Load puts a Management object into every
  // level.
  TestWorld world;
  RegisterAllTypes(world->types());
  LogCapture log;
  ASSERT_TRUE(world.Load(R"({"scene": "X", "objects": [{"name": "Thing", "components": [
      {"type": "BoxCollider"}, {"type": "Interactable"}]}]})"));
  world.Frames(1);
  EXPECT_TRUE(log.Has("Cant Find Management!"));
  EXPECT_TRUE(log.Has("Objects Missing!"));
  EXPECT_EQ(world.Find("/Thing")->GetComponent<Interactable>(), nullptr);
}

// Watching: the object comes before the eyes, can be put back after 0.7 s, returns home.
TEST(InteractionsWatching, InspectAndPutBack) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({R"({"name": "Photo", "position": [0.3, 1.2, 1.0], "components": [
      {"type": "BoxCollider", "size": [0.2, 0.04, 0.14]}, {"type": "MeshRenderer", "mesh": "cube"}]})"}));
  Interactions* i = w.interactions();
  GameObject* photo = w.Find("/Photo");
  // Saved before LookAtObject moves the photo, as the place it has to return to.
  const Vec3 home = photo->transform().position();
  i->LookAtObject(photo, true);
  EXPECT_EQ(photo->layer(), 5);
  w.Seconds(0.4f);
  const Vec3 slot =
      w.Find("/Player/Body/Head/Eyes/Camera/WatchArm/WatchSlot")->transform().position();
  EXPECT_LT(glm::length(photo->transform().position() - slot), 0.01f);
  // About 0.4 s have passed, so this press is refused. Another 0.4 s brings the total above 0.7 s,
  // and the same key then ends the watching.
  w.Press(KeyCode::E);
  EXPECT_TRUE(i->Watching_) << "not before 0.7 s";
  w.Seconds(0.4f);
  w.Press(KeyCode::E);
  EXPECT_FALSE(i->Watching_);
  w.Seconds(0.8f);
  EXPECT_EQ(i->carriedObject.get(), nullptr);
  // The photo is on layer 5 only while it is being watched; its former layer 0 has to come back
  // with its place.
  EXPECT_EQ(photo->layer(), 0);
  EXPECT_LT(glm::length(photo->transform().position() - home), 0.01f);
}

// The camera animator bobs the eyes every frame; the fixed camera still holds the view
// where it put it, and leaving it gives the head its place back.
TEST(InteractionsFixedCamera, HoldsTheViewWhileTheCameraAnimatorPlays) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({R"({"name": "Spot", "position": [3, 2.5, 4]})"}));
  GameObject* eyes = w.Find("/Player/Body/Head/Eyes");
  // Without an animator on the eyes nothing would compete with the fixed camera, and the test
  // would prove nothing.
  ASSERT_NE(eyes->GetComponent<Animator>(), nullptr);
  const Vec3 head = eyes->transform().position();
  Interactions* i = w.interactions();
  i->FixedCam(w.Find("/Spot"));
  w.Seconds(1.0f);
  EXPECT_LT(glm::length(eyes->transform().position() - Vec3(3, 2.5f, 4)), 0.05f);
  // The player starts out looking along +z and the spot has no rotation, so a forward z near -1
  // means the view ends up facing against the spot's own forward direction.
  EXPECT_LT(eyes->transform().forward().z, -0.9f) << "turned round";
  i->FixedCamOff();
  w.Seconds(1.0f);
  EXPECT_LT(glm::length(eyes->transform().position() - head), 0.05f);
}

// The reticle sits on the surface and keeps its apparent size.
TEST(ReticlePlacement, ScaleGrowsWithTheDistance) {
  for (float d : {1.0f, 2.0f}) {
    SCOPED_TRACE(d);
    InteractionWorld w;
    ASSERT_TRUE(w.Load({BoxAt("Wall", d)}));
    GameObject* r = w.Find("/Player/Body/Head/Eyes/Camera/Interactions/Reticle");
    // Depth and scale both equal the distance: at 2 units the reticle is twice as large as at 1,
    // which cancels the perspective. The depth counts from the near plane, as BoxAt's distance
    // does.
    EXPECT_NEAR(r->transform().localPosition().z, d, 1e-3f);
    EXPECT_NEAR(r->transform().localScale().x, d, 1e-3f);
  }
  InteractionWorld w;
  // An untagged wall gives nothing to act on, so the reticle stays idle, and VRMode is left as
  // loaded.
  ASSERT_TRUE(w.Load({BoxAt("Wall", 0.4f)}));
  auto* sprite =
      w.Get<SpriteRenderer>("/Player/Body/Head/Eyes/Camera/Interactions/Reticle/ReticleSprite");
  EXPECT_FALSE(sprite->enabled()) << "too close outside VR: hidden while idle";
}

}  // namespace
}  // namespace hush::test
