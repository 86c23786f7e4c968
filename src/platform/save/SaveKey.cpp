#include "platform/save/SaveKey.h"

#include <sodium.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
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
  /// Still being derived (by a prefetch); `key` is not set yet.
  bool pending = false;
  /// The derivation ran out of memory.
  bool failed = false;
};

// Keys derived so far, for the whole process: Argon2id is too slow to run once per store.
struct KeyCache {
  std::mutex mutex;
  std::condition_variable done;
  std::vector<CachedKey> entries;
  std::vector<std::thread> prefetches;
  int derivations = 0;
  // A prefetch still running when the process ends is waited for: its thread uses the cache.
  ~KeyCache() {
    for (std::thread& t : prefetches) t.join();
  }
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

namespace {

void PasswordHash(std::string_view password, uint8_t (&hash)[crypto_generichash_BYTES]) {
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(password.data()),
                     password.size(), nullptr, 0);
}

CachedKey* FindLocked(KeyCache& c, const uint8_t* hash, const SaveKey::Salt& salt) {
  for (CachedKey& e : c.entries) {
    if (sodium_memcmp(e.passwordHash, hash, crypto_generichash_BYTES) == 0 && e.salt == salt)
      return &e;
  }
  return nullptr;
}

}  // namespace

bool SaveKey::RunArgon(std::string_view password, const Salt& salt, SaveKey& key) {
  if (crypto_pwhash(key.bytes_.data(), key.bytes_.size(), password.data(), password.size(),
                    salt.data(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                    crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return false;
  }
  key.valid_ = true;
  return true;
}

bool SaveKey::Derive(std::string_view password, const Salt& salt, SaveKey& out) {
  if (!SodiumReady()) {
    log::Error("Save store: libsodium could not be initialised");
    return false;
  }
  uint8_t hash[crypto_generichash_BYTES];
  PasswordHash(password, hash);
  KeyCache& c = Cache();
  std::unique_lock lock(c.mutex);
  if (const CachedKey* e = FindLocked(c, hash, salt)) {
    // A prefetch of the same pair: its result is as good as ours, and sooner.
    c.done.wait(lock, [&] {
      const CachedKey* now = FindLocked(c, hash, salt);
      return !now || !now->pending;
    });
    e = FindLocked(c, hash, salt);
    if (e && !e->failed) {
      out = e->key;
      return true;
    }
  }
  SaveKey key;
  if (!RunArgon(password, salt, key)) {
    log::Error("Save store: key derivation ran out of memory");
    return false;
  }
  ++c.derivations;
  CachedKey* e = FindLocked(c, hash, salt);
  if (!e) {
    e = &c.entries.emplace_back();
    std::memcpy(e->passwordHash, hash, sizeof hash);
    e->salt = salt;
  }
  e->key = key;
  e->failed = false;
  out = key;
  return true;
}

void SaveKey::Prefetch(std::string_view password, const Salt& salt) {
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the key is derived where it is first needed.
  (void)password;
  (void)salt;
  return;
#endif
  if (!SodiumReady()) return;
  uint8_t hash[crypto_generichash_BYTES];
  PasswordHash(password, hash);
  KeyCache& c = Cache();
  std::lock_guard lock(c.mutex);
  if (FindLocked(c, hash, salt)) return;  // derived, or on its way
  CachedKey& e = c.entries.emplace_back();
  std::memcpy(e.passwordHash, hash, sizeof hash);
  e.salt = salt;
  e.pending = true;
  c.prefetches.emplace_back([&c, pass = std::string(password), salt]() mutable {
    SaveKey key;
    const bool ok = RunArgon(pass, salt, key);
    uint8_t h[crypto_generichash_BYTES];
    PasswordHash(pass, h);
    {
      std::lock_guard done(c.mutex);
      CachedKey* entry = FindLocked(c, h, salt);
      if (entry) {
        entry->key = key;
        entry->failed = !ok;
        entry->pending = false;
      }
      if (ok) ++c.derivations;
    }
    sodium_memzero(pass.data(), pass.size());
    c.done.notify_all();
  });
}

}  // namespace hush
