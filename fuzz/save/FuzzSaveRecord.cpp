// Reading a stored record from hostile bytes. The first input byte picks the path:
//   even: the bytes are the record file itself (header, nonce, sealed body);
//   odd:  the bytes are sealed with the real key first (type name length, type name,
//         payload), so the type check and the field decoder see arbitrary plain text.
// A record that loads must survive a store and load unchanged.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "platform/base/Log.h"
#include "platform/save/SaveStore.h"

namespace {

using namespace hush;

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

std::string* gDir;
SaveStore* gStore;
std::string* gFile;

template <typename R>
void LoadAndRoundTrip(const char* id) {
  R rec;
  if (!gStore->Load(id, rec)) return;
  if (!gStore->Store(id, rec)) __builtin_trap();
  R again;
  if (!gStore->Load(id, again) || !(again == rec)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hush::log::SetConsole(false);
  const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string tmpl = std::string(base) + "/hush-fuzz-save-XXXXXX";
  gDir = new std::string(mkdtemp(tmpl.data()));
  gStore = new SaveStore(*gDir);
  gStore->Store("Seed", Small{"seed", true});  // creates the salt and derives the key once
  gFile = new std::string(*gDir + "/" + *SaveStore::FileNameFor("Savegame_1/SaveGame"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool sealed = data[0] & 1;
  ++data, --size;
  if (!sealed) {
    std::ofstream f(*gFile, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    f.close();
  } else {
    const size_t typeLen = size ? data[0] % 80 : 0;
    if (size < 1 + typeLen) return 0;
    const std::string type(reinterpret_cast<const char*>(data + 1), typeLen);
    const std::vector<uint8_t> payload(data + 1 + typeLen, data + size);
    gStore->StorePayload("Savegame_1/SaveGame", type, payload);
  }
  LoadAndRoundTrip<Everything>("Savegame_1/SaveGame");
  LoadAndRoundTrip<Small>("Savegame_1/SaveGame");
  return 0;
}
