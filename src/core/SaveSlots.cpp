#include "core/SaveSlots.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
#include "platform/base/Log.h"
#include "platform/save/SaveStore.h"

namespace hush {
namespace {

constexpr SaveCopy kCopies[2] = {SaveCopy::Current, SaveCopy::Previous};

// Both versions of a slot's two records as they are on disk.
struct SlotCopies {
  std::string headerId, playerId;
  SaveCopyRead header[2], player[2];
  SaveTypeGame headers[2];
  SaveTypePlayer players[2];

  SlotCopies(const SaveStore& saves, int slot)
      : headerId(SaveSlots::Identifier(slot, SaveSlots::kHeader)),
        playerId(SaveSlots::Identifier(slot, SaveSlots::kPlayer)) {
    for (int c = 0; c < 2; ++c) {
      header[c] = saves.LoadCopy(headerId, kCopies[c], headers[c]);
      player[c] = saves.LoadCopy(playerId, kCopies[c], players[c]);
    }
  }

  // "\"Savegame_1/Player\" is truncated", "the previous \"Savegame_1/Player\" is missing".
  std::string Describe(bool isHeader, int c, std::string_view reason) const {
    return fmt::format("{}\"{}\" {}", c == 0 ? "" : "the previous ", isHeader ? headerId : playerId,
                       reason);
  }
};

// The newest header and player versions of one generation; `blocked` names a version that
// cannot be opened and might be the newer one, so the slot must not be guessed at.
struct Choice {
  int header = -1;
  int player = -1;
  std::string blocked;
  bool found() const { return header >= 0; }
};

Choice Choose(const SlotCopies& s) {
  Choice choice;
  for (int h = 0; h < 2; ++h) {
    if (s.header[h].status == SaveReadStatus::Unopenable) {
      choice.blocked = s.Describe(true, h, s.header[h].reason);
      return choice;
    }
    if (!s.header[h].ok()) continue;
    for (int p = 0; p < 2; ++p) {
      if (s.player[p].status == SaveReadStatus::Unopenable) {
        choice.blocked = s.Describe(false, p, s.player[p].reason);
        return choice;
      }
      if (s.player[p].ok() && s.player[p].generation == s.header[h].generation) {
        choice.header = h;
        choice.player = p;
        return choice;
      }
    }
  }
  return choice;
}

// Why every version that could not be used was skipped, for the slot's one log line.
std::string Skipped(const SlotCopies& s, const Choice& c) {
  std::string out;
  const auto add = [&](const std::string& text) {
    if (!out.empty()) out += "; ";
    out += text;
  };
  // Every readable header skipped before the chosen one has no player of its generation.
  const int lastHeader = c.found() ? c.header : 2;
  for (int h = 0; h < lastHeader; ++h) {
    add(s.Describe(true, h,
                   s.header[h].ok() ? "has no player record of its save" : s.header[h].reason));
  }
  const int lastPlayer = c.found() ? c.player : 2;
  for (int p = 0; p < lastPlayer; ++p) {
    if (!s.player[p].ok()) {
      add(s.Describe(false, p, s.player[p].reason));
    } else if (c.found()) {
      add(s.Describe(false, p,
                     s.player[p].generation <= s.header[c.header].generation
                         ? "belongs to another save"
                     : c.header == 0 ? "is from a save that did not finish"
                                     : "belongs to that later save"));
    }
  }
  return out;
}

}  // namespace

std::string SaveSlots::Identifier(int slot, std::string_view suffix) {
  return fmt::format("Savegame_{}{}", slot, suffix);
}

// Anything in the header's place but nothing at all uses the slot: a header that cannot be
// opened (a folder, a pipe, no permission) must not pass for a free slot, or a new game would
// be played there that can never be saved.
bool SaveSlots::IsUsed(const SaveStore& saves, int slot) {
  SaveTypeGame header;
  return saves.LoadCopy(Identifier(slot, kHeader), SaveCopy::Current, header).status !=
         SaveReadStatus::Missing;
}

SaveSlots::Found SaveSlots::Read(const SaveStore& saves, int slot, SaveTypeGame& header,
                                 SaveTypePlayer& player) {
  const SlotCopies s(saves, slot);
  if (s.header[0].status == SaveReadStatus::Missing) return Found::Absent;
  const Choice c = Choose(s);
  if (!c.blocked.empty()) {
    log::Error("Savegame slot {} cannot be read and is left as it is: {}", slot, c.blocked);
    return Found::Unreadable;
  }
  if (!c.found()) {
    log::Error(
        "Savegame slot {} holds no complete save ({}); reading it as absent, and its damaged "
        "files are kept aside before it is saved again",
        slot, Skipped(s, c));
    return Found::Absent;
  }
  if (c.header != 0 || c.player != 0) {
    log::Warning("Savegame slot {}: continuing from the previous save ({})", slot, Skipped(s, c));
  }
  header = s.headers[c.header];
  player = s.players[c.player];
  return Found::Loaded;
}

bool SaveSlots::Write(SaveStore& saves, int slot, const SaveTypeGame& header,
                      const SaveTypePlayer& player) {
  const SlotCopies s(saves, slot);
  // A version that cannot be opened may well be intact, and may be the newest save.
  for (int c = 0; c < 2; ++c) {
    for (const bool isHeader : {true, false}) {
      const SaveCopyRead& r = isHeader ? s.header[c] : s.player[c];
      if (r.status != SaveReadStatus::Unopenable) continue;
      log::Error("Cannot save slot {}: {}; the slot is left as it is", slot,
                 s.Describe(isHeader, c, r.reason));
      return false;
    }
  }
  const Choice c = Choose(s);
  std::optional<uint64_t> committed;
  if (c.found()) committed = s.header[c.header].generation;
  uint64_t newest = 0;
  for (int i = 0; i < 2; ++i) {
    if (s.header[i].ok()) newest = std::max(newest, s.header[i].generation);
    if (s.player[i].ok()) newest = std::max(newest, s.player[i].generation);
  }
  const uint64_t generation = newest + 1;
  // The version of the save the slot holds now becomes the previous one; a version from a save
  // that did not finish is dropped instead, so the previous versions always pair up.
  const auto previous = [&](const SaveCopyRead& current) {
    return current.ok() && (!committed || current.generation == *committed)
               ? SaveStore::Previous::FromCurrent
               : SaveStore::Previous::Keep;
  };
  return saves.Store(s.playerId, player, generation, previous(s.player[0])) &&
         saves.Store(s.headerId, header, generation, previous(s.header[0]));
}

void SaveSlots::Delete(SaveStore& saves, int slot) {
  for (std::string_view suffix : kDeleteOrder) saves.Delete(Identifier(slot, suffix));
}

std::string SaveSlots::FormatDate(const std::tm& t) {
  return fmt::format("{}.{}.{}", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
}

std::string SaveSlots::FormatTime(const std::tm& t) {
  const int h12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  return fmt::format("{:02}:{:02}", h12, t.tm_min);
}

std::tm SaveSlots::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

}  // namespace hush
