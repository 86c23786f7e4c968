#pragma once
// Records under string identifiers, one file each under a directory, sealed with
// XChaCha20-Poly1305 under a key derived from the password and the store's random salt.
//
// File: "HUSHSAV1" | 24-byte nonce | sealed(u16 type length | type name | payload) | tag,
// with the magic and the identifier as associated data, so a file copied to another
// identifier fails as surely as a flipped byte. A store writes a temporary file, syncs it
// and renames it over the old one: a crash leaves the old record or the new one.
//
// Identifiers are escaped into file names ("Savegame_1/SaveGame" -> "Savegame_1%2FSaveGame.sav");
// only letters, digits, '_' and '-' pass through, so no identifier names a path.
// Reading never writes. A record that is truncated, tampered with, sealed with another
// password or of another type reads as absent with one error line naming the identifier.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save/SaveKey.h"
#include "platform/save/SaveRecord.h"

namespace hush {

class SaveStore {
 public:
  /// Largest record file accepted, bytes.
  static constexpr size_t kMaxFileBytes = 1 << 20;
  /// Longest escaped file name stem; longer identifiers are refused.
  static constexpr size_t kMaxFileStem = 200;

  /// A store over `directory` (created by the first store) sealed with `password`.
  SaveStore(std::string directory, std::string_view password = SaveKey::BuildPassword());

  const std::string& directory() const { return directory_; }
  /// Replaces the password; the key is derived again on next use.
  void SetPassword(std::string_view password);

  /// True when a record file exists under `id` (it may still be damaged).
  bool Exists(std::string_view id) const;
  /// Reads the record under `id` into `out`; false (and `out` untouched) when absent,
  /// damaged or of another type.
  template <SaveRecord R>
  bool Load(std::string_view id, R& out) const;
  /// Replaces the record under `id`; false with an error line when it could not be written.
  template <SaveRecord R>
  bool Store(std::string_view id, const R& record);
  /// Removes the record under `id`; true when it is gone (also when there was none).
  bool Delete(std::string_view id);

  /// Untyped forms of Load and Store.
  bool LoadPayload(std::string_view id, std::string_view type, std::vector<uint8_t>& out) const;
  bool StorePayload(std::string_view id, std::string_view type,
                    const std::vector<uint8_t>& payload);

  /// The file name for `id`, or nothing when the identifier is empty or too long.
  static std::optional<std::string> FileNameFor(std::string_view id);
  /// `id` with everything but printable ASCII shown as \xNN, for log lines.
  static std::string Printable(std::string_view id);

 private:
  static void LogLayoutMismatch(std::string_view id, std::string_view type);
  bool EnsureKey(bool createSalt, std::string_view id) const;
  bool WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                       std::string_view id, std::string_view what) const;
  bool CreateExclusively(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string_view id) const;
  void RemoveStaleTemporaries() const;
  std::string SaltPath() const;

  std::string directory_;
  std::string password_;
  mutable SaveKey key_;
  mutable SaveKey::Salt salt_{};
  mutable bool cleaned_ = false;
  mutable std::vector<uint8_t> scratch_;
};

template <SaveRecord R>
bool SaveStore::Load(std::string_view id, R& out) const {
  std::vector<uint8_t> payload;
  if (!LoadPayload(id, R::kSaveType, payload)) return false;
  SaveReader reader(payload.data(), payload.size());
  R record{};
  ReadRecord(reader, record);
  if (!reader.ok() || !reader.atEnd()) {
    LogLayoutMismatch(id, R::kSaveType);
    return false;
  }
  out = std::move(record);
  return true;
}

template <SaveRecord R>
bool SaveStore::Store(std::string_view id, const R& record) {
  SaveWriter writer;
  WriteRecord(writer, record);
  return StorePayload(id, R::kSaveType, writer.bytes());
}

}  // namespace hush
