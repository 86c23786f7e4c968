#pragma once
// Records under string identifiers, one file each under a directory, sealed with
// XChaCha20-Poly1305 under a key derived from the password and the store's random salt.
//
// File: "HUSHSAV2" | 24-byte nonce | sealed(u16 type length | type name | u64 generation |
// payload) | tag, with the magic and the identifier as associated data, so a file copied to
// another identifier fails as surely as a flipped byte. "HUSHSAV1" files (no generation) from
// older builds still read, as generation 0.
//
// Every record keeps two versions: "<name>.sav" (current) and "<name>.prev.sav" (the good one
// before it). A store writes temporary files, syncs them and renames them into place, the
// previous version first: a crash leaves the old pair or the new pair, and never removes the
// current file. Reading a damaged current version falls back to the previous one.
//
// Nothing the store cannot read as a record is ever written over: a damaged file is first kept
// beside it as "<file>.<yyyymmdd-hhmmss>.damaged", and a file (or salt) that cannot be opened at
// all (permission, I/O error, a folder in its place) fails the store. Only a missing salt is
// replaced by a new one.
//
// Identifiers are escaped into file names ("Savegame_1/SaveGame" -> "Savegame_1%2FSaveGame.sav");
// only letters, digits, '_' and '-' pass through, so no identifier names a path.
// Reading never writes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save/SaveCopyRead.h"
#include "platform/save/SaveKey.h"
#include "platform/save/SaveRecord.h"

namespace hush {

class SaveStore {
 public:
  /// Largest record file accepted, bytes.
  static constexpr size_t kMaxFileBytes = 1 << 20;
  /// Longest escaped file name stem; longer identifiers are refused.
  static constexpr size_t kMaxFileStem = 200;

  /// What a store does with the version it replaces.
  enum class Previous : uint8_t {
    FromCurrent,  ///< a readable current version becomes the previous one
    Keep,         ///< the previous version stays; the current one is dropped
  };
  /// True when `payload` decodes as the record type being read or written.
  using PayloadCheck = bool (*)(const std::vector<uint8_t>& payload);

  /// A store over `directory` (created by the first store) sealed with `password`.
  SaveStore(std::string directory, std::string_view password = SaveKey::BuildPassword());

  const std::string& directory() const { return directory_; }
  /// Replaces the password; the key is derived again on next use.
  void SetPassword(std::string_view password);
  /// When the store already has its salt, starts deriving its key in the background, so the
  /// first load finds it ready (or waits only for the rest of it). Creates nothing.
  void PrefetchKey() const;

  /// True when a current record file exists under `id` (it may still be damaged).
  bool Exists(std::string_view id) const;
  /// Reads the record under `id` into `out`: the current version, else the previous one (with
  /// a warning naming the record). False (and `out` untouched) when it is absent or neither
  /// version reads, with one error line.
  template <SaveRecord R>
  bool Load(std::string_view id, R& out) const;
  /// Reads one version of the record under `id` into `out` (untouched unless Ok); logs nothing.
  template <SaveRecord R>
  SaveCopyRead LoadCopy(std::string_view id, SaveCopy copy, R& out) const;
  /// Replaces the record under `id`, tagged with `generation`; false with one error line when
  /// nothing was written.
  template <SaveRecord R>
  bool Store(std::string_view id, const R& record, uint64_t generation = 0,
             Previous previous = Previous::FromCurrent);
  /// Removes both versions of the record under `id`; true when they are gone (also when there
  /// were none).
  bool Delete(std::string_view id);

  /// Untyped forms of Load, LoadCopy and Store; `check` (may be null) vets a payload's layout.
  bool LoadPayload(std::string_view id, std::string_view type, std::vector<uint8_t>& out,
                   PayloadCheck check = nullptr) const;
  SaveCopyRead LoadPayloadCopy(std::string_view id, std::string_view type, SaveCopy copy,
                               std::vector<uint8_t>& out, PayloadCheck check = nullptr) const;
  bool StorePayload(std::string_view id, std::string_view type, const std::vector<uint8_t>& payload,
                    uint64_t generation = 0, Previous previous = Previous::FromCurrent,
                    PayloadCheck check = nullptr);

  /// The current version's file name for `id`, or nothing when the identifier is empty or too
  /// long.
  static std::optional<std::string> FileNameFor(std::string_view id);
  /// The previous version's file name for `id` ("<name>.prev.sav").
  static std::optional<std::string> PreviousFileNameFor(std::string_view id);
  /// `id` with everything but printable ASCII shown as \xNN, for log lines.
  static std::string Printable(std::string_view id);

 private:
  template <SaveRecord R>
  static bool Parses(const std::vector<uint8_t>& payload);
  template <SaveRecord R>
  static bool Parse(const std::vector<uint8_t>& payload, R& out);

  enum class KeyState : uint8_t { Ok, Missing, Unusable };
  KeyState EnsureKey(bool createSalt, std::string& reason) const;
  SaveCopyRead ReadCopy(const std::string& path, std::string_view id, std::string_view type,
                        PayloadCheck check, std::vector<uint8_t>& payload,
                        std::vector<uint8_t>* fileBytes) const;
  /// Keeps a damaged file as "<path>.<stamp>.damaged"; `inPlace` leaves it at `path` as well,
  /// for a rename to replace.
  bool KeepAside(const std::string& path, std::string_view id, const std::string& reason,
                 bool inPlace) const;
  bool WriteTemporary(const std::string& path, const std::vector<uint8_t>& bytes,
                      std::string_view id, std::string& temp) const;
  bool CreateExclusively(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& reason) const;
  void RemoveStaleTemporaries(bool all) const;
  std::string PathOf(const std::string& name) const;

  std::string directory_;
  std::string password_;
  mutable SaveKey key_;
  mutable SaveKey::Salt salt_{};
  mutable std::vector<uint8_t> scratch_;
};

template <SaveRecord R>
bool SaveStore::Parse(const std::vector<uint8_t>& payload, R& out) {
  SaveReader reader(payload.data(), payload.size());
  R record{};
  ReadRecord(reader, record);
  if (!reader.ok() || !reader.atEnd()) return false;
  out = std::move(record);
  return true;
}

template <SaveRecord R>
bool SaveStore::Parses(const std::vector<uint8_t>& payload) {
  R record;
  return Parse(payload, record);
}

template <SaveRecord R>
bool SaveStore::Load(std::string_view id, R& out) const {
  std::vector<uint8_t> payload;
  return LoadPayload(id, R::kSaveType, payload, &Parses<R>) && Parse(payload, out);
}

template <SaveRecord R>
SaveCopyRead SaveStore::LoadCopy(std::string_view id, SaveCopy copy, R& out) const {
  std::vector<uint8_t> payload;
  SaveCopyRead r = LoadPayloadCopy(id, R::kSaveType, copy, payload, &Parses<R>);
  if (r.ok()) Parse(payload, out);
  return r;
}

template <SaveRecord R>
bool SaveStore::Store(std::string_view id, const R& record, uint64_t generation,
                      Previous previous) {
  SaveWriter writer;
  WriteRecord(writer, record);
  return StorePayload(id, R::kSaveType, writer.bytes(), generation, previous, &Parses<R>);
}

}  // namespace hush
