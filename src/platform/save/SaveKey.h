#pragma once
// The symmetric key that seals save records: Argon2id (interactive limits) over the password
// and the store's salt. Derivation takes tens of milliseconds and 64 MiB, so each
// (password, salt) pair is derived once per process and remembered.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hush {

class SaveKey {
 public:
  /// Salt length in bytes (per store, random).
  static constexpr size_t kSaltBytes = 16;
  /// Key length in bytes (XChaCha20-Poly1305).
  static constexpr size_t kKeyBytes = 32;
  using Salt = std::array<uint8_t, kSaltBytes>;

  /// The password this build seals its saves with (the SaveEncryptionPassword setting).
  static std::string_view BuildPassword();
  /// The key for `password` and `salt`; false only when the derivation itself failed
  /// (out of memory). Cached per process.
  static bool Derive(std::string_view password, const Salt& salt, SaveKey& out);
  /// Starts deriving the key for `password` and `salt` on a thread of its own and returns at
  /// once; a Derive of the same pair meanwhile waits for it instead of deriving again.
  static void Prefetch(std::string_view password, const Salt& salt);
  /// A fresh random salt.
  static Salt RandomSalt();
  /// Number of Argon2id runs so far in this process (the cache keeps it at one per pair).
  static int derivationCount();

  SaveKey() = default;
  SaveKey(const SaveKey& o) = default;
  SaveKey& operator=(const SaveKey& o) = default;
  /// Wipes the key bytes.
  ~SaveKey();

  const uint8_t* data() const { return bytes_.data(); }
  bool valid() const { return valid_; }

 private:
  /// Argon2id itself, uncached.
  static bool RunArgon(std::string_view password, const Salt& salt, SaveKey& key);

  std::array<uint8_t, kKeyBytes> bytes_{};
  bool valid_ = false;
};

}  // namespace hush
