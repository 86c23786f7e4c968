// The inventory belt: slots and re-centring, the 0.15-unit shrink, the look-down window; and
// each small interactable's action.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InteractionWorld.h"
#include "core/Management.h"
#include "interaction/Interactable.h"
#include "interaction/InteractionIcon.h"
#include "interaction/Interactions.h"
#include "interaction/Inventory.h"
#include "interaction/InventoryMenu.h"
#include "interaction/objItemInventory.h"
#include "interaction/objItemPlacement.h"
#include "platform/base/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "player/Player.h"

namespace hush::test {
namespace {

// Menu and belt hang below the camera, so they follow the head as it turns, and belt positions in
// these tests are local ones.
constexpr const char* kCamera = "/Player/Body/Head/Eyes/Camera";
constexpr const char* kMenu = "/Player/Body/Head/Eyes/Camera/InventoryMenu";
constexpr const char* kBelt = "/Player/Body/Head/Eyes/Camera/InventoryMenu/Inventory";

/// A belt item: a cube of `scale` on the floor beside the player.
std::string Item(const std::string& name, float x, const std::string& scale = "[0.1, 0.1, 0.1]",
                 const std::string& extra = "") {
  // The extra text lands inside the braces of objItemInventory, so it sets fields of that
  // component and has to start with a comma; it can't add further components.
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
         R"(, 0.05, 1.5], "scale": )" + scale + R"(, "components": [
      {"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "cube"},
      {"type": "Interactable"}, {"type": "objItemInventory")" +
         extra + "}]}";
}

// Positive degrees look down. The call replaces the whole local rotation, so any sideways turn is
// reset to zero.
void Pitch(InteractionWorld& w, float degrees) {
  w.Find(kCamera)->transform().SetLocalEulerAngles(Vec3(degrees, 0, 0));
}

// Slots are 0.15 apart and the row is shifted by the mean of its slots. With five items they lie
// at 0, 0.15, 0.3, 0.45 and 0.6, so the belt moves 0.3 to the left of its home.
TEST(Belt, SlotsFollowInTurnAndTheRowCentresOnItsPlace) {
  for (int count : {1, 2, 5}) {
    SCOPED_TRACE(testing::Message() << count << " items");
    InteractionWorld w;
    std::vector<std::string> objects;
    for (int i = 0; i < count; ++i) objects.push_back(Item("Item" + std::to_string(i), 0.3f * i));
    ASSERT_TRUE(w.Load(objects));
    auto* belt = w.Get<Inventory>(kBelt);
    // Read before the first pickup, as each later one shifts the belt.
    const Vec3 home = belt->originalPosition_;
    LogCapture log;
    std::vector<objItemInventory*> items;
    for (int i = 0; i < count; ++i) {
      const std::string path = "/Item" + std::to_string(i);
      items.push_back(w.Get<objItemInventory>(path));
      // All the items are taken without a frame in between, so slots have to be given out at the
      // moment of the action, not when an item arrives.
      w.Get<Interactable>(path)->Action();
    }
    // Long enough for the items to reach their slots and the belt to finish sliding.
    w.Seconds(3.0f);
    for (int i = 0; i < count; ++i) {
      EXPECT_NEAR(items[i]->CalcInvPosition_.x, 0.15f * i, 1e-5f);
      EXPECT_NEAR(glm::length(items[i]->transform().localPosition() - items[i]->CalcInvPosition_),
                  0, 1e-4);
      EXPECT_EQ(items[i]->gameObject().parent(), &belt->gameObject());
    }
    const float mean = 0.5f * 0.15f * (count - 1);
    EXPECT_NEAR(belt->transform().localPosition().x, home.x - mean, 1e-4f);
    EXPECT_NEAR(belt->transform().localPosition().z, home.z, 1e-4f);
    // The first item sits at 0 and needs no shift, so only the later ones log a re-centring.
    EXPECT_EQ(log.Count("Reset Inventory Position"), count - 1);
  }
}

// B's slot is 0.15 + 0.05 = 0.20. C is placed 0.15 after B's real position, at 0.35, rather than
// at the 0.30 that counting items would give.
TEST(Belt, AnItemsSlotOffsetShiftsTheSlotsAfterIt) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({Item("A", 0),
                      Item("B", 0.3f, "[0.1, 0.1, 0.1]", R"(, "_InvPosition": [0.05, 0.01, 0.02])"),
                      Item("C", 0.6f)}));
  for (const char* p : {"/A", "/B", "/C"}) w.Get<Interactable>(p)->Action();
  auto* belt = w.Get<Inventory>(kBelt);
  // Dereferences the result at once, so it may only be asked for items that are on the belt.
  auto slot = [&](const char* n) { return belt->FindItem(n)->CalcInvPosition_; };
  EXPECT_NEAR(slot("B").x, 0.20f, 1e-5f);
  EXPECT_NEAR(slot("B").y, 0.01f, 1e-5f);
  EXPECT_NEAR(slot("C").x, 0.35f, 1e-5f);
}

// With A, B and C at 0, 0.15 and 0.30, using B moves C to index 1 but leaves it at 0.30. D goes
// 0.15 past the last item, to 0.45; a slot worked out from the count of two would be 0.30, on top
// of C.
TEST(Belt, UsingTheMiddleItemLeavesAGapTheNextItemGoesAfterTheLast) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({Item("A", 0), Item("B", 0.3f), Item("C", 0.6f), Item("D", 0.9f)}));
  for (const char* p : {"/A", "/B", "/C"}) w.Get<Interactable>(p)->Action();
  auto* belt = w.Get<Inventory>(kBelt);
  belt->UseItem("B", false);
  // -1 is the answer for an item that is not held.
  EXPECT_EQ(belt->FindItemCount("B"), -1);
  EXPECT_EQ(belt->FindItemCount("C"), 1);
  belt->UseItem("Nothing", true);  // not held: nothing happens
  w.Get<Interactable>("/D")->Action();
  EXPECT_NEAR(belt->FindItem("D")->CalcInvPosition_.x, 0.45f, 1e-5f);
}

TEST(Belt, ItemsShrinkSoTheirLargestSideIs015) {
  struct Row {
    const char* scale;
    // 0.15 divided by the largest side: 0.15 / 0.6 = 0.25 for the tall box, and 0.15 / 0.05 = 3
    // for the small cube, which grows instead of shrinking.
    float factor;
  } rows[] = {
      {"[0.1, 0.6, 0.1]", 0.25f},  // tall
      {"[0.3, 0.1, 0.2]", 0.5f},   // flat
      {"[0.2, 0.2, 0.1]", 0.75f},  // width = height > depth: the tie is still the largest
      {"[0.05, 0.05, 0.05]", 3.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.scale);
    InteractionWorld w;
    ASSERT_TRUE(w.Load({Item("Thing", 0.5f, r.scale)}));
    auto* item = w.Get<objItemInventory>("/Thing");
    // Compares all three axes with one factor, so the item also has to keep its proportions.
    EXPECT_NEAR(glm::length(item->calculatedScale_ - item->originalScale_ * r.factor), 0, 1e-4f);
  }
}

TEST(Belt, AnItemWithoutARendererKeepsItsSizeWithOneWarning) {
  InteractionWorld w;
  // Created before the level loads, because the size is worked out, and the warning written, while
  // the item wakes up.
  LogCapture log;
  ASSERT_TRUE(w.Load({R"({"name": "Bare", "position": [0.5, 0.05, 1.5], "scale": [0.4, 0.4, 0.4],
      "components": [{"type": "BoxCollider"}, {"type": "Interactable"}, {"type": "objItemInventory"}]})"}));
  auto* item = w.Get<objItemInventory>("/Bare");
  EXPECT_NEAR(glm::length(item->calculatedScale_ - Vec3(0.4f)), 0, 1e-5f);
  EXPECT_EQ(log.Count("/Bare: inventory item has no mesh renderer to measure; it keeps its size "
                      "(0.15 units)"),
            1);
}

// The belt shows while the head tilts 34..51 degrees down with nothing in focus.
TEST(BeltView, FadesInWithinTheLookDownWindowOnly) {
  // The pitches sit one degree either side of both limits. The two rows at 40 degrees are inside
  // the window and fail for other reasons: an empty belt, and something in focus.
  struct Row {
    float pitch;
    bool anItem;
    bool focus;
    bool shown;
  } rows[] = {
      {33, true, false, false}, {35, true, false, true},   {50, true, false, true},
      {52, true, false, false}, {40, false, false, false}, {40, true, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message()
                 << r.pitch << " degrees, item " << r.anItem << ", focus " << r.focus);
    InteractionWorld w;
    std::vector<std::string> objects = {Item("A", 0.5f)};
    // Where the focus ray meets at 40 degrees down, one unit out.
    if (r.focus)
      objects.push_back(R"({"name": "Thing", "tag": "Interactable", "position": [0, 1.057, 0.77],
        "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "Interactable"}]})");
    // At 40 degrees down, one unit along the view is 0.77 forward and 0.64 below the eye, which is
    // where the focus object stands.
    ASSERT_TRUE(w.Load(objects));
    if (r.anItem) w.Get<Interactable>("/A")->Action();
    // Lets the pickup run before the head tilts down, so the item is not still on its way when the
    // view is judged.
    w.Seconds(0.6f);
    Pitch(w, r.pitch);
    w.Seconds(1.0f);
    auto* menu = w.Get<InventoryMenu>(kMenu);
    EXPECT_EQ(menu->fadeIN_, r.shown);
    // Menu and belt keep separate flags, and both have to agree with the expected state.
    EXPECT_EQ(w.Get<Inventory>(kBelt)->fadeIN_, r.shown);
    if (r.anItem) {
      auto* item = w.Get<Inventory>(kBelt)->FindItem("A");
      EXPECT_NEAR(item->GetComponent<MeshRenderer>()->material.color.w, r.shown ? 1.0f : 0.0f,
                  1e-4f);
    }
    // Every row that showed the belt also has to hide it again when the head rises to 30 degrees,
    // below the lower limit.
    if (r.shown) {
      Pitch(w, 30);
      w.Seconds(1.0f);
      EXPECT_FALSE(menu->fadeIN_);
      EXPECT_NEAR(menu->renderer_->material.color.w, 0.0f, 1e-4f);
    }
  }
}

// The pitch stays at 40 degrees, inside the window, and only the yaw changes by 35, so the
// sideways turn alone has to hide the belt. Two frames are enough for the flag; the fade itself
// takes longer and isn't checked.
TEST(BeltView, TurningAwayWhileLookingDownHidesIt) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({Item("A", 0.5f)}));
  w.Get<Interactable>("/A")->Action();
  Pitch(w, 40);
  w.Seconds(0.8f);
  auto* menu = w.Get<InventoryMenu>(kMenu);
  ASSERT_TRUE(menu->fadeIN_);
  w.Find(kCamera)->transform().SetLocalEulerAngles(Vec3(40, 35, 0));
  w.Frames(2);
  EXPECT_FALSE(menu->fadeIN_);
}

// When the focused object names an item on the belt, that item is shown opaque and at its original
// size. Once the view leaves, it keeps that size for at least 0.2 s and is back to belt size and
// hidden 1 s later.
TEST(BeltView, TheNeededItemIsPresentedAtFullSizeAndReturns) {
  InteractionWorld w;
  ASSERT_TRUE(
      w.Load({Item("Key", 0.5f), BoxAt("Lock", 1.2f, "Interactable",
                                       R"(, {"type": "Interactable", "itemName": "Key"})")}));
  auto* key = w.Get<objItemInventory>("/Key");
  Pitch(w, 60);  // the lock out of sight while the key flies in
  w.Get<Interactable>("/Key")->Action();
  w.Seconds(0.8f);
  Pitch(w, 0);
  w.Seconds(0.6f);
  // The checks that follow mean nothing unless the lock really is in focus, so the test stops here
  // if it isn't.
  ASSERT_EQ(w.focus(), w.Find("/Lock"));
  EXPECT_NEAR(glm::length(key->transform().localScale() - key->originalScale_), 0, 1e-4f);
  EXPECT_GT(key->GetComponent<MeshRenderer>()->material.color.w, 0.99f);
  Pitch(w, 60);
  w.Seconds(0.2f);
  EXPECT_NEAR(glm::length(key->transform().localScale() - key->originalScale_), 0, 1e-4f);
  w.Seconds(1.0f);
  EXPECT_NEAR(glm::length(key->transform().localScale() - key->calculatedScale_), 0, 1e-4f);
  EXPECT_LT(key->GetComponent<MeshRenderer>()->material.color.w, 0.01f);
}

// Each small interactable's action, on an interactable in front of the player.
TEST(SmallInteractables, EachAction) {
  struct Row {
    const char* label;
    // Appended to the component list of the object being tested, so each text starts with a comma.
    std::string components;
    // Runs straight after the action with no frame in between; a check that needs time to pass
    // steps the world itself.
    std::function<void(InteractionWorld&)> check;
  };
  // Starts inactive, so that finding it active later proves the action reached it.
  const std::string target = R"({"name": "Target", "active": false, "position": [3, 0, 3]})";
  std::vector<Row> rows = {
      {"objEnabler without a sound goes in the same frame",
       R"(, {"type": "MeshRenderer", "mesh": "cube"}, {"type": "objEnabler", "goToEnable": {"ref": "/Target"}})",
       [](InteractionWorld& w) {
         w.Frames(1);
         EXPECT_EQ(w.Find("/Thing"), nullptr);
         EXPECT_TRUE(w.Find("/Target")->activeSelf());
       }},
      {"objEnabler with a sound stays hidden until it ends",
       R"(, {"type": "MeshRenderer", "mesh": "cube"}, {"type": "objEnabler", "pickupSound": "preset:click", "goToEnable": {"ref": "/Target"}})",
       [](InteractionWorld& w) {
         w.Frames(2);
         ASSERT_NE(w.Find("/Thing"), nullptr);
         // The object has to live on until its sound ends, so it is hidden by turning off its
         // renderer and collider, which also stops it from being used twice.
         EXPECT_FALSE(w.Get<MeshRenderer>("/Thing")->enabled());
         EXPECT_FALSE(w.Get<Collider>("/Thing")->enabled());
         EXPECT_TRUE(w.Find("/Target")->activeSelf());
         w.Seconds(3.0f);
         EXPECT_EQ(w.Find("/Thing"), nullptr);
       }},
      {"objRemoveable falls for 1.5 s and vanishes",
       R"(, {"type": "Rigidbody", "isKinematic": true}, {"type": "objRemoveable"})",
       [](InteractionWorld& w) {
         // Freed from kinematic, the body falls under gravity, and with its collider off nothing
         // stops it.
         EXPECT_FALSE(w.Get<Rigidbody>("/Thing")->isKinematic());
         EXPECT_FALSE(w.Get<Collider>("/Thing")->enabled());
         // 1.4 s and then 0.2 s more put one check on each side of the 1.5 s limit.
         w.Seconds(1.4f);
         EXPECT_TRUE(w.Find("/Thing")->activeSelf());
         EXPECT_LT(w.Find("/Thing")->transform().position().y, 1.5f);
         w.Seconds(0.2f);
         EXPECT_FALSE(w.Find("/Thing")->activeSelf());
       }},
      {"objSpriteBtn runs its callbacks",
       R"(, {"type": "objSpriteBtn", "myEvent": [{"target": {"ref": "/Target"}, "call": "GameObject.SetActive", "args": [true]}]})",
       [](InteractionWorld& w) { EXPECT_TRUE(w.Find("/Target")->activeSelf()); }},
      {"objStage 0 goes to the next stage", R"(, {"type": "objStage"})",
       [](InteractionWorld& w) { EXPECT_EQ(w.Get<Management>("/Management")->Stage, 2); }},
      {"objStage 5 jumps to stage 5", R"(, {"type": "objStage", "nextStage": 5})",
       [](InteractionWorld& w) { EXPECT_EQ(w.Get<Management>("/Management")->Stage, 5); }},
      {"objWatchable is inspected", R"(, {"type": "objWatchable"})",
       [](InteractionWorld& w) {
         ASSERT_TRUE(w.interactions()->carriedObject);
         EXPECT_EQ(w.interactions()->carriedObject->name(), "Thing");
         EXPECT_TRUE(w.interactions()->rotateOnPickup);
       }},
      {"objCrouch does nothing", R"(, {"type": "objCrouch"})",
       [](InteractionWorld& w) { EXPECT_NE(w.Find("/Thing"), nullptr); }},
      {"objCameraMove enters the fixed camera",
       R"(, {"type": "objCameraMove", "_CamTransform": {"ref": "/Target"}})",
       [](InteractionWorld& w) { EXPECT_TRUE(w.interactions()->fixedCam); }},
      {"objCameraMove with _fixedCam leaves it",
       R"(, {"type": "objCameraMove", "_fixedCam": true})",
       [](InteractionWorld& w) { EXPECT_FALSE(w.interactions()->fixedCam); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    InteractionWorld w;
    ASSERT_TRUE(w.Load({target, BoxAt("Thing", 1.2f, "Interactable",
                                      r.components + R"(, {"type": "Interactable"})")}));
    // Picked by the word "leaves" in the label. Rewording that label would drop this step, and the
    // row would then no longer show a change from true to false.
    if (std::string(r.label).find("leaves") != std::string::npos) w.interactions()->fixedCam = true;
    w.Get<Interactable>("/Thing")->Action();
    r.check(w);
  }
}

// The travel time follows from the distance, so the speed is the same wherever the item starts.
// The gear's counter of 0 means unlimited use, so unlocking the spot doesn't consume it before it
// is placed.
TEST(SmallInteractables, PlacingAnItemMovesItAt17UnitsPerSecond) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({Item("Gear", 0.5f, "[0.1, 0.1, 0.1]", R"(, "_useableCounter": 0)"),
                      R"({"name": "Spot", "position": [0, 0.8, 1.6], "components": [
          {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "Interactable", "itemName": "Gear"},
          {"type": "objItemPlacement", "item": {"ref": "/Gear"}, "placePosition": [0, 0.2, 0]}]})"}));
  w.Get<Interactable>("/Gear")->Action();
  w.Seconds(0.6f);
  // The object is kept rather than its component, because placing removes objItemInventory and
  // takes the gear off the belt, after which it can't be looked up there.
  GameObject* gear = &w.Get<Inventory>(kBelt)->FindItem("Gear")->gameObject();
  auto* spot = w.Get<objItemPlacement>("/Spot");
  w.Get<Interactable>("/Spot")->Action();  // unlocks with the gear, which stays (unlimited)
  EXPECT_EQ(gear->parent(), w.Find("/Spot"));
  const float distance = glm::length(spot->_endPosition - spot->_startPosition);
  // At 1.7 units per second, 0.3 units take about 0.18 s, so the wait below, shortened by 0.06 s,
  // stays positive and ends in mid-flight.
  ASSERT_GT(distance, 0.3f);
  EXPECT_NEAR(spot->timeTakenDuringLerp, distance / 1.7f, 1e-4f);  // 0.85 units: 0.5 s
  // Stops 0.06 s before arrival; the following 0.1 s then ends 0.04 s past it, so both sides of
  // the landing are checked with some room for frame steps.
  w.Seconds(spot->timeTakenDuringLerp - 0.06f);
  EXPECT_TRUE(spot->_isLerping);
  w.Seconds(0.1f);
  EXPECT_FALSE(spot->_isLerping);
  // The end point is placePosition in the spot's own space, as the gear is now its child.
  EXPECT_NEAR(glm::length(gear->transform().localPosition() - Vec3(0, 0.2f, 0)), 0, 1e-4f);
  EXPECT_EQ(gear->GetComponent<objItemInventory>(), nullptr);
  EXPECT_EQ(w.Get<Interactable>("/Spot"), nullptr);  // the spot is done with
  EXPECT_TRUE(gear->GetComponent<MeshRenderer>()->material.unlit);
  EXPECT_FALSE(w.Get<Inventory>(kBelt)->CheckForItemName("Gear"));
}

TEST(Teleporter, MovesThePlayerCrouchedOrStanding) {
  for (bool crouch : {true, false}) {
    SCOPED_TRACE(crouch ? "crouch" : "stand");
    InteractionWorld w;
    ASSERT_TRUE(w.Load(
        {R"({"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [40, 0.2, 40]}]})",
         R"({"name": "Spot", "position": [8, 0.4, 6], "euler": [0, 90, 0]})",
         BoxAt(
             "Hatch", 1.2f, "Interactable",
             std::string(R"(, {"type": "objTeleporter", "_target": {"ref": "/Spot"}, "crouch": )") +
                 (crouch ? "true" : "false") + R"(}, {"type": "Interactable"})")}));
    w.Seconds(0.5f);
    w.Get<Interactable>("/Hatch")->Action();
    w.Seconds(1.0f);
    auto* player = w.Get<Player>("/Player");
    const Vec3 at = player->transform().position();
    EXPECT_NEAR(at.x, 8, 0.05f);
    EXPECT_NEAR(at.z, 6, 0.05f);
    EXPECT_EQ(player->IsStanding_, !crouch);
    // The controller's height has to change along with the flag: 0.4 when crouched and 1.8 when
    // standing.
    EXPECT_NEAR(w.Get<CharacterController>("/Player")->height(), crouch ? 0.4f : 1.8f, 1e-4f);
  }
}

TEST(ItemsAuthoring, MistakesAreOneWarningNamingTheObject) {
  InteractionWorld w;
  // Has to exist before the load, as both warnings are expected without any action having been
  // taken.
  LogCapture log;
  ASSERT_TRUE(w.Load({BoxAt("Spot", 1.2f, "Interactable",
                            R"(, {"type": "objItemPlacement"}, {"type": "Interactable"})"),
                      BoxAt("Hatch", 1.5f, "Interactable",
                            R"(, {"type": "objTeleporter"}, {"type": "Interactable"})")}));
  EXPECT_EQ(log.Count("/Spot: objItemPlacement has no item; the spot places nothing"), 1);
  EXPECT_EQ(log.Count("/Hatch: objTeleporter has no _target; acting on it does nothing"), 1);
  // Acting on either misconfigured object must neither crash nor remove the spot, and the frames
  // that follow give delayed work a chance to fail.
  w.Get<Interactable>("/Spot")->Action();
  w.Get<Interactable>("/Hatch")->Action();
  w.Frames(2);
  EXPECT_NE(w.Find("/Spot"), nullptr);
}

}  // namespace
}  // namespace hush::test
