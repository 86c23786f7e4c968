#pragma once
// The one order in which an Interactable runs the action components beside it. Every action
// component plays InteractableActionRole; its row is found by its type name when the
// interactable is created. A folder that adds an action component adds its row here.

#include <string_view>

namespace hush {

/// One row of the order.
struct ActionOrderRow {
  /// Component type name, or kActionEventRow for the interactable's own scene callbacks.
  std::string_view type;
  /// Every component of the type runs (true), or only the first one on the object.
  bool every;
};

/// The row of the interactable's `actionEvent` callbacks.
inline constexpr std::string_view kActionEventRow = "actionEvent";

inline constexpr ActionOrderRow kActionOrder[] = {
    {"Interactable_Animation", true},
    {"Interactable_Audio", true},
    {kActionEventRow, true},
    {"Event_Animation", true},
    {"Event_Audio", true},
    {"Event_Door", true},
    {"Event_Object", true},
    {"Event_MoveObject", true},
    {"Event_Teleport", true},
    {"Event_RegainHP", true},
    {"Event_DestroyInteractable", true},
    {"objAmmo", false},
    {"objCameraMove", false},
    {"objCrouch", false},
    {"objDoor", false},
    {"objDrawer", false},
    {"objEnabler", false},
    {"objItemHands", false},
    {"objItemInventory", false},
    {"objItemPlacement", false},
    {"objRemoveable", false},
    {"objSpriteBtn", false},
    {"objStage", false},
    {"objTeleporter", false},
    {"objWatchable", false},
    {"objWeapon", false},
};

/// Number of rows.
inline constexpr int kActionOrderRows = static_cast<int>(std::size(kActionOrder));

/// Row of a type name, or -1 when the table has none.
int ActionOrderRowOf(std::string_view typeName);

}  // namespace hush
