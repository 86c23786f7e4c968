/*
 * Works out what the save-slot buttons show and what pressing one starts, reading the store
 * through SaveSlots and keeping nothing between calls. A menu takes a snapshot with Check and
 * passes it to Fill and Choose; Choose writes the decision into Settings, and SceneToPlay later
 * turns that into a scene name. The snapshot does not follow the store, so after a Delete it has
 * to be taken again.
 */
#include "menus/SaveSlotButtons.h"

#include <fmt/format.h>

#include "core/SaveSlots.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
#include "core/Settings.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace hush {

namespace {

// Takes a null object, so the result of a Find can be passed in directly.
void SetText(GameObject* o, const std::string& s) {
  if (Text* t = o ? o->GetComponent<Text>() : nullptr) t->text = s;
}

}  // namespace

SaveSlotButtons::Used SaveSlotButtons::Check(const SaveStore& store) {
  Used used{};
  for (int slot = 1; slot <= kSlots; ++slot) used[slot - 1] = SaveSlots::IsUsed(store, slot);
  return used;
}

void SaveSlotButtons::Fill(GameObject& panel, const SaveStore& store, const Used& used) {
  for (int slot = 1; slot <= kSlots; ++slot) {
    GameObject* fresh = panel.Find(fmt::format("GameBlock_{}_New", slot));
    GameObject* load = panel.Find(fmt::format("GameBlock_{}_Load", slot));
    const bool u = used[slot - 1];
    if (fresh) fresh->SetActive(!u);
    if (load) load->SetActive(u);
    // An empty slot has nothing to delete.
    if (GameObject* del = panel.Find(fmt::format("Delete_{}", slot))) del->SetActive(u);
    // The date and time texts are children of the load block, so a free slot or a missing block
    // leaves nothing to fill.
    if (!u || !load) continue;
    // The save that continuing will load, so the date shown is the one that continues.
    SaveTypeGame header;
    SaveTypePlayer player;
    const SaveSlots::Found found = SaveSlots::Read(store, slot, header, player);
    const bool ok = found == SaveSlots::Found::Loaded;
    SetText(load->Find("GameDateTxt"), ok                                      ? header.Date_
                                       : found == SaveSlots::Found::Unreadable ? "unreadable save"
                                                                               : "damaged save");
    SetText(load->Find("GameTimeTxt"), ok ? header.Time_ : "");
  }
}

bool SaveSlotButtons::Known(int slot, std::string_view caller) {
  if (slot >= 1 && slot <= kSlots) return true;
  log::Warning("{}: there is no save slot {} (slots are 1 to {}); nothing done", caller, slot,
               kSlots);
  return false;
}

void SaveSlotButtons::Choose(Settings& settings, int slot, const Used& used) {
  // The range test comes before the index: slot 2 reads used[1], while slot 0 would read before
  // the array.
  if (slot < 1 || slot > kSlots) return;
  settings.SavegameSlot_ = slot;
  settings.loadNextStage = used[slot - 1];
}

std::string SaveSlotButtons::SceneToPlay(const SaveStore& store, const Settings* settings,
                                         const std::string& newGameScene) {
  if (!settings || !settings->loadNextStage) return newGameScene;
  SaveTypeGame header;
  SaveTypePlayer player;
  const bool found =
      SaveSlots::Read(store, settings->SavegameSlot_, header, player) == SaveSlots::Found::Loaded;
  // A save that reads but names no scene also falls back to the new game's scene.
  return found && !header.Scene_.empty() ? header.Scene_ : newGameScene;
}

void SaveSlotButtons::Delete(SaveStore& store, int slot) {
  if (slot >= 1 && slot <= kSlots) SaveSlots::Delete(store, slot);
}

}  // namespace hush
