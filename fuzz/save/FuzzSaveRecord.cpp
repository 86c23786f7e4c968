// Reading and writing the save store and its slots from hostile bytes. The first input byte
// picks the path:
//   0: the bytes are the record file itself (header, nonce, sealed body);
//   1: the bytes are sealed with the real key first (type name length, type name, payload;
//      a length of 240 or more picks one of the game's records by name),
//      then read as each of the game's records (game, player, settings, controls, consent),
//      so the type check and the field decoder see arbitrary plain text;
//   2: the bytes lay out both versions of a slot's header and player (missing, raw bytes,
//      sealed records of chosen generations, flipped, a folder in their place) and the salt;
//      the slot is read, checked against a plain model of "the newest complete save", saved
//      over and read again.
// A record that loads must survive a store and load unchanged; a slot save must either leave
// every file as it was or read back, keep every damaged file aside and keep the save it
// replaced one step back.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/SaveSlots.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
#include "core/SaveTypeSettings.h"
#include "menus/SaveTypeConsent.h"
#include "platform/base/Log.h"
#include "platform/save/SaveStore.h"
#include "player/SaveTypeControls.h"

namespace {

using namespace hush;
namespace fs = std::filesystem;

struct Everything {
  static constexpr std::string_view kSaveType = "SaveTypeDoor";
  std::string ID_;
  Vec3 Position_{0};
  Vec3 Rotation_{0};
  bool Locked_ = false;
  int32_t DoorStatus_ = 0;
  float extra = 0;
  static constexpr auto Fields() {
    return std::tuple(&Everything::ID_, &Everything::Position_, &Everything::Rotation_,
                      &Everything::Locked_, &Everything::DoorStatus_, &Everything::extra);
  }
  bool operator==(const Everything&) const = default;
};

struct Small {
  static constexpr std::string_view kSaveType = "SaveTypeEnable";
  std::string ID_;
  bool State_ = false;
  static constexpr auto Fields() { return std::tuple(&Small::ID_, &Small::State_); }
  bool operator==(const Small&) const = default;
};

constexpr const char* kHeaderId = "Savegame_1/SaveGame";
constexpr const char* kPlayerId = "Savegame_1/Player";

std::string* gDir;
std::vector<uint8_t>* gSalt;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::string PathOf(const std::string& name) {
  return *gDir + "/" + name;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Back to a folder holding only the salt.
void Reset() {
  std::error_code ec;
  for (auto& e : fs::directory_iterator(*gDir, ec)) {
    if (e.path().filename() != "store.salt") fs::remove_all(e.path(), ec);
  }
  fs::remove_all(PathOf("store.salt"), ec);
  WriteBytes(PathOf("store.salt"), *gSalt);
}

std::map<std::string, std::vector<uint8_t>> Files() {
  std::map<std::string, std::vector<uint8_t>> out;
  for (auto& e : fs::directory_iterator(*gDir)) {
    std::error_code ec;
    if (e.is_regular_file(ec) && e.path().filename() != "store.lock")
      out[e.path().filename().string()] = ReadBytes(e.path().string());
  }
  return out;
}

template <typename R>
void LoadAndRoundTrip(SaveStore& store, const char* id) {
  R rec;
  if (!store.Load(id, rec)) return;
  Check(store.Store(id, rec));
  R again;
  Check(store.Load(id, again) && again == rec);
}

// Reads bytes off the front of the input; zeros once it runs out.
struct Input {
  const uint8_t* data;
  size_t size;
  uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::vector<uint8_t> Bytes(size_t n) {
    n = std::min(n, size);
    std::vector<uint8_t> out(data, data + n);
    data += n;
    size -= n;
    return out;
  }
};

// One version of one record as the input lays it out: its file bytes, or a folder.
struct Laid {
  bool present = false;
  bool folder = false;
  std::vector<uint8_t> bytes;
};

// The file a store of `rec` under `id` with `generation` writes.
template <typename R>
std::vector<uint8_t> Sealed(SaveStore& store, const char* id, const R& rec, uint64_t generation) {
  Check(store.Store(id, rec, generation, SaveStore::Previous::Keep));
  const std::string path = PathOf(*SaveStore::FileNameFor(id));
  auto bytes = ReadBytes(path);
  fs::remove(path);
  return bytes;
}

Laid LayOne(SaveStore& store, Input& in, bool header) {
  const char* id = header ? kHeaderId : kPlayerId;
  Laid laid;
  const uint8_t kind = in.Byte() % 7;
  const uint64_t generation = in.Byte() % 4;
  const int n = in.Byte() % 8;
  laid.present = kind != 0;
  switch (kind) {
    case 0:
      break;
    case 1: {  // raw bytes
      const size_t len = in.Byte() | (in.Byte() << 8);
      laid.bytes = in.Bytes(len);
      break;
    }
    case 2:  // a good record of save n
    case 3:  // the same with one bit flipped
      laid.bytes = header ? Sealed(store, id, SaveTypeGame{"d", "t", "Level_2", n}, generation)
                          : Sealed(store, id, SaveTypePlayer{{}, {}, {}, n, 0}, generation);
      if (kind == 3) laid.bytes[in.Byte() % laid.bytes.size()] ^= 1 << (in.Byte() % 8);
      break;
    case 4: {  // sealed plain text of a type the input names
      const uint8_t t = in.Byte() % 3;
      const std::string type = t == 0 ? "SaveTypeGame" : t == 1 ? "SaveTypePlayer" : "SaveTypeDoor";
      const auto payload = in.Bytes(in.Byte());
      Check(store.StorePayload(id, type, payload, generation, SaveStore::Previous::Keep));
      const std::string path = PathOf(*SaveStore::FileNameFor(id));
      laid.bytes = ReadBytes(path);
      fs::remove(path);
      break;
    }
    case 5:  // the other record's good file under this name
      laid.bytes = header
                       ? Sealed(store, kPlayerId, SaveTypePlayer{{}, {}, {}, n, 0}, generation)
                       : Sealed(store, kHeaderId, SaveTypeGame{"d", "t", "Level_2", n}, generation);
      break;
    case 6:
      laid.folder = true;
      break;
  }
  return laid;
}

// The newest header and player versions of one generation, or why there is none: the slot
// rule written out plainly, to hold the real one to.
SaveSlots::Found Model(const SaveStore& store, SaveTypeGame& header, SaveTypePlayer& player) {
  SaveTypeGame hs[2];
  SaveTypePlayer ps[2];
  SaveCopyRead h[2], p[2];
  for (int c = 0; c < 2; ++c) {
    const SaveCopy copy = c == 0 ? SaveCopy::Current : SaveCopy::Previous;
    h[c] = store.LoadCopy(kHeaderId, copy, hs[c]);
    p[c] = store.LoadCopy(kPlayerId, copy, ps[c]);
  }
  if (h[0].status == SaveReadStatus::Missing) return SaveSlots::Found::Absent;
  for (int i = 0; i < 2; ++i) {
    if (h[i].status == SaveReadStatus::Unopenable) return SaveSlots::Found::Unreadable;
    if (!h[i].ok()) continue;
    for (int j = 0; j < 2; ++j) {
      if (p[j].status == SaveReadStatus::Unopenable) return SaveSlots::Found::Unreadable;
      if (p[j].ok() && p[j].generation == h[i].generation) {
        header = hs[i];
        player = ps[j];
        return SaveSlots::Found::Loaded;
      }
    }
  }
  return SaveSlots::Found::Absent;
}

void FuzzSlot(Input in) {
  Reset();
  SaveStore maker(*gDir);
  // Laid out current and previous of the header, then of the player.
  Laid laid[4];
  for (int i = 0; i < 4; ++i) laid[i] = LayOne(maker, in, i < 2);
  const std::string names[4] = {
      *SaveStore::FileNameFor(kHeaderId), *SaveStore::PreviousFileNameFor(kHeaderId),
      *SaveStore::FileNameFor(kPlayerId), *SaveStore::PreviousFileNameFor(kPlayerId)};
  bool blocked = false;
  for (int i = 0; i < 4; ++i) {
    if (laid[i].folder)
      fs::create_directory(PathOf(names[i]));
    else if (laid[i].present)
      WriteBytes(PathOf(names[i]), laid[i].bytes);
  }
  switch (in.Byte() % 4) {  // the salt
    case 2:
      fs::remove(PathOf("store.salt"));
      fs::create_directory(PathOf("store.salt"));
      blocked = true;
      break;
    case 3: {
      // Bytes of the input: mostly a damaged salt, which stops saving; a well-formed one is
      // another store's salt, under which every record reads as damaged.
      const auto salt = in.Bytes(in.Byte() % 40);
      WriteBytes(PathOf("store.salt"), salt);
      blocked = salt.size() != gSalt->size() ||
                !std::equal(salt.begin(), salt.begin() + 8, gSalt->begin());
      break;
    }
    default:
      break;
  }

  SaveStore store(*gDir);  // its own key, so that a broken salt is seen
  const auto before = Files();
  SaveTypeGame header, expectHeader;
  SaveTypePlayer player, expectPlayer;
  const SaveSlots::Found found = SaveSlots::Read(store, 1, header, player);
  const SaveSlots::Found model = Model(store, expectHeader, expectPlayer);
  Check(found == model);
  if (found == SaveSlots::Found::Loaded) Check(header == expectHeader && player == expectPlayer);
  Check(Files() == before);  // reading writes nothing

  const SaveTypeGame next{"d", "t", "Level_2", 100};
  const SaveTypePlayer nextPlayer{{}, {}, {}, 4, 0};
  SaveReadStatus status[4];
  for (int i = 0; i < 4; ++i) {
    const SaveCopy copy = i % 2 == 0 ? SaveCopy::Current : SaveCopy::Previous;
    SaveTypeGame hg;
    SaveTypePlayer pg;
    status[i] =
        (i < 2 ? store.LoadCopy(kHeaderId, copy, hg) : store.LoadCopy(kPlayerId, copy, pg)).status;
  }
  const bool unopenable = blocked || std::count(status, status + 4, SaveReadStatus::Unopenable) > 0;
  const bool written = SaveSlots::Write(store, 1, next, nextPlayer);
  if (!written) {
    // Only something that cannot be opened may stop a save, and then nothing changed.
    Check(unopenable);
    Check(Files() == before);
    return;
  }
  Check(!unopenable);
  SaveTypeGame h;
  SaveTypePlayer p;
  Check(SaveSlots::Read(store, 1, h, p) == SaveSlots::Found::Loaded && h == next &&
        p == nextPlayer);
  // Every damaged version is kept aside byte for byte before the save replaces it.
  const auto after = Files();
  for (int i = 0; i < 4; ++i) {
    if (status[i] != SaveReadStatus::Damaged) continue;
    const auto& bytes = before.at(names[i]);
    bool kept = false;
    for (const auto& [name, b] : after)
      kept |= name.size() > 8 && name.substr(name.size() - 8) == ".damaged" && b == bytes;
    Check(kept);
  }
  // The save it replaced is one step back.
  if (found == SaveSlots::Found::Loaded) {
    const std::string current = PathOf(names[0]);
    auto bytes = ReadBytes(current);
    bytes[bytes.size() - 1] ^= 1;
    WriteBytes(current, bytes);
    Check(SaveSlots::Read(store, 1, h, p) == SaveSlots::Found::Loaded && h == header &&
          p == player);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hush::log::SetConsole(false);
  const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string tmpl = std::string(base) + "/hush-fuzz-save-XXXXXX";
  gDir = new std::string(mkdtemp(tmpl.data()));
  SaveStore(*gDir).Store("Seed", Small{"seed", true});  // creates the salt and derives the key
  gSalt = new std::vector<uint8_t>(ReadBytes(PathOf("store.salt")));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0] % 3;
  ++data, --size;
  if (mode == 2) {
    FuzzSlot(Input{data, size});
    return 0;
  }
  Reset();
  SaveStore store(*gDir);
  const std::string file = PathOf(*SaveStore::FileNameFor(kHeaderId));
  if (mode == 0) {
    WriteBytes(file, std::vector<uint8_t>(data, data + size));
  } else {
    // A length byte of 240 or more names one of the game's records instead of spelling it, so
    // their field decoders are reached at once.
    static constexpr const char* kRecords[] = {"SaveTypeGame", "SaveTypePlayer", "SaveTypeSettings",
                                               "SaveTypeControls", "SaveTypeConsent"};
    const bool named = size && data[0] >= 240;
    const size_t typeLen = !size ? 0 : named ? 0 : data[0] % 80;
    if (size < 1 + typeLen) return 0;
    const std::string type = named ? std::string(kRecords[data[0] % 5])
                                   : std::string(reinterpret_cast<const char*>(data + 1), typeLen);
    const std::vector<uint8_t> payload(data + 1 + typeLen, data + size);
    store.StorePayload(kHeaderId, type, payload);
  }
  LoadAndRoundTrip<Everything>(store, kHeaderId);
  LoadAndRoundTrip<Small>(store, kHeaderId);
  LoadAndRoundTrip<SaveTypeGame>(store, kHeaderId);
  LoadAndRoundTrip<SaveTypePlayer>(store, kHeaderId);
  LoadAndRoundTrip<SaveTypeSettings>(store, kHeaderId);
  LoadAndRoundTrip<SaveTypeControls>(store, kHeaderId);
  LoadAndRoundTrip<SaveTypeConsent>(store, kHeaderId);
  return 0;
}
