/*
 * Loads small levels and runs event actions directly, through EventAction::Action() on an event
 * object or Interactable::Action() on a button, with no trigger zone in between. The results are
 * read back as door status, lock flag, active state or a missing object. The door tests copy the
 * templates into the world's own content folder before Load, because their scene JSON names them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EventsWorld.h"
#include "events/EventAction.h"
#include "events/Event_Door.h"
#include "interaction/Interactable.h"
#include "interaction/objDoor.h"

namespace hush::test {
namespace {

// EventsWorld with the game's door templates in its content folder.
void AddDoorTemplates(EventsWorld& e) {
  // Without an options argument copy_file throws when the destination exists or the source is
  // missing, so call this once per world and before Load.
  for (const char* t : {"door", "door_locked", "icon"})
    std::filesystem::copy_file(std::string(HUSH_CONTENT_DIR) + "/templates/" + t + ".json",
                               e.w.contentDir() + "/templates/" + t + ".json");
}

TEST(EventDoor, UnlocksOpensOrClosesAndLocksInThatOrder) {
  struct Row {
    const char* what;
    int status;  // before: 0 closed, 1 or 2 open
    bool locked;
    bool open, lock;
    int statusAfter;
    bool lockedAfter;
  } rows[] = {
      {"open a locked door and leave it unlocked", 0, true, true, false, 1, false},
      {"close an open door and lock it", 1, false, false, true, 0, true},
      {"an open door asked open only takes the lock", 2, false, true, true, 2, true},
      {"a closed door asked closed is only unlocked", 0, true, false, false, 0, false},
      {"open and lock", 0, true, true, true, 1, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EventsWorld e;
    AddDoorTemplates(e);
    ASSERT_TRUE(e.Load(
        1, {R"({"name": "Objects", "tag": "Objects", "children": [{"name": "InteractableIcons"}]})",
            R"({"name": "Door", "template": "door_locked", "position": [5, 0, 5]})",
            R"({"name": "Ev", "components": [{"type": "Event_Door",
                               "_Door": {"ref": "/Door", "component": "objDoor"}, "_Open": )" +
                std::string(r.open ? "true" : "false") + R"(, "_Lock": )" +
                (r.lock ? "true" : "false") + "}]}"}));
    auto* door = e.w.Get<objDoor>("/Door");
    auto* inter = e.w.Get<Interactable>("/Door");
    // Set after Load so that each row starts from its own pair of values, whatever state the
    // door_locked template brings.
    door->doorStatus = r.status;
    inter->locked = r.locked;
    e.w.Get<EventAction>("/Ev")->Action();
    EXPECT_EQ(door->doorStatus, r.statusAfter);
    EXPECT_EQ(inter->locked, r.lockedAfter);
  }
}

TEST(EventDestroyInteractable, RemovesTheInteractablesObject) {
  EventsWorld e;
  AddDoorTemplates(e);
  ASSERT_TRUE(e.Load(
      1, {R"({"name": "Objects", "tag": "Objects", "children": [{"name": "InteractableIcons"}]})",
          R"({"name": "Door", "template": "door", "position": [5, 0, 5]})",
          R"({"name": "Ev", "components": [{"type": "Event_DestroyInteractable",
                             "_Interactable": {"ref": "/Door", "component": "Interactable"}}]})"}));
  e.w.Get<EventAction>("/Ev")->Action();
  // The lookup waits two frames, so the removal may be deferred past the end of Action().
  e.w.Frames(2);
  EXPECT_EQ(e.w.Find("/Door"), nullptr);
}

TEST(EventActions, AnInteractableRunsItsKindsButNotTheEventOnlyOnes) {
  // An interactable runs Event_Object but not a jump scare (events only), which it does not see.
  EventsWorld e;
  ASSERT_TRUE(e.Load(
      1, {R"({"name": "Objects", "tag": "Objects", "children": [{"name": "InteractableIcons"}]})",
          R"({"name": "Lamp", "active": false})", R"({"name": "Face"})",
          R"({"name": "Button", "tag": "Interactable", "components": [
                             {"type": "BoxCollider"}, {"type": "Interactable"},
                             {"type": "Event_Object", "_Object": {"ref": "/Lamp"}},
                             {"type": "Event_JumpScare", "_Object": {"ref": "/Face"}, "_time": 5}]})"}));
  e.w.Get<Interactable>("/Button")->Action();
  e.w.Frames(1);
  EXPECT_TRUE(e.active("/Lamp"));
  // Face is authored without "active": false, unlike Lamp, so this needs it to have been hidden
  // beforehand and not shown by the button.
  EXPECT_FALSE(e.active("/Face"));
  // Skipping the jump scare has to be silent as well: it is a valid component here, not an
  // authoring mistake to warn about.
  EXPECT_FALSE(e.log.Contains("has no place in the interactable's order"));
}

}  // namespace
}  // namespace hush::test
