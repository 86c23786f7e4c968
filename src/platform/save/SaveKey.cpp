/*
 * Derives save keys with Argon2id and keeps them in one cache for the whole process. Derive hashes
 * the password, looks for an entry with that hash and salt, and runs the slow derivation only when
 * none matches. A mutex guards the entries and the run counter.
 */
#include "platform/save/SaveKey.h"

#include <sodium.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/base/Log.h"

#ifndef HUSH_SAVE_PASSWORD
#error "HUSH_SAVE_PASSWORD must come from the SaveEncryptionPassword build setting"
#endif

namespace hush {
namespace {

struct CachedKey {
  uint8_t passwordHash[crypto_generichash_BYTES];  // never the password itself
  SaveKey::Salt salt;
  SaveKey key;
};

// Keys derived so far, for the whole process: Argon2id is too slow to run once per store.
struct KeyCache {
  std::mutex mutex;
  std::vector<CachedKey> entries;
  int derivations = 0;
};

KeyCache& Cache() {
  static KeyCache cache;
  return cache;
}

bool SodiumReady() {
  // sodium_init returns 1 when the library was already initialised, so only negative values mean
  // failure. The static makes the call happen once.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

// Ties the header's plain numbers to libsodium's, so the header need not include it.
static_assert(SaveKey::kSaltBytes == crypto_pwhash_SALTBYTES);
static_assert(SaveKey::kKeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

std::string_view SaveKey::BuildPassword() {
  return HUSH_SAVE_PASSWORD;
}

SaveKey::~SaveKey() {
  // Unlike a plain memset on a dying object, this is not optimised away.
  sodium_memzero(bytes_.data(), bytes_.size());
}

SaveKey::Salt SaveKey::RandomSalt() {
  Salt s{};
  if (SodiumReady()) randombytes_buf(s.data(), s.size());
  return s;
}

int SaveKey::derivationCount() {
  KeyCache& c = Cache();
  std::lock_guard lock(c.mutex);
  return c.derivations;
}

bool SaveKey::Derive(std::string_view password, const Salt& salt, SaveKey& out) {
  if (!SodiumReady()) {
    log::Error("Save store: libsodium could not be initialised");
    return false;
  }
  uint8_t hash[crypto_generichash_BYTES];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(password.data()),
                     password.size(), nullptr, 0);
  KeyCache& c = Cache();
  // Held through the derivation too: a second thread asking for the same pair waits, then finds
  // the entry.
  std::lock_guard lock(c.mutex);
  for (const CachedKey& e : c.entries) {
    if (sodium_memcmp(e.passwordHash, hash, sizeof hash) == 0 && e.salt == salt) {
      out = e.key;
      return true;
    }
  }
  SaveKey key;
  if (crypto_pwhash(key.bytes_.data(), key.bytes_.size(), password.data(), password.size(),
                    salt.data(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                    crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    log::Error("Save store: key derivation ran out of memory");
    // On failure out is untouched and nothing is cached, so a later call tries again.
    return false;
  }
  key.valid_ = true;
  ++c.derivations;
  CachedKey& e = c.entries.emplace_back();
  std::memcpy(e.passwordHash, hash, sizeof hash);
  e.salt = salt;
  e.key = key;
  out = key;
  return true;
}

}  // namespace hush
