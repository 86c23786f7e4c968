/*
 * Keeps each save record as a sealed file, with the version before it alongside. The key comes
 * from the password and a salt file shared by the folder, and EnsureKey must have produced it
 * before anything is sealed or opened. StorePayload reads both existing versions first, which
 * decides whether they are rotated, kept aside or stop the save, and then writes temporaries and
 * renames them into place. LoadPayload opens the current file through ReadCopy and turns to the
 * previous one when the current is there but cannot be used. Failures are logged and returned as a
 * status, and an unreadable file is not overwritten.
 */
#include "platform/save/SaveStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/base/DataDir.h"
#include "platform/base/Log.h"

namespace hush {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMagicBytes = 8;
// The two formats differ in the plaintext: the second has eight generation bytes after the type
// name, the first has none and reads as generation 0.
constexpr char kMagicV1[kMagicBytes] = {'H', 'U', 'S', 'H', 'S', 'A', 'V', '1'};
constexpr char kMagicV2[kMagicBytes] = {'H', 'U', 'S', 'H', 'S', 'A', 'V', '2'};
constexpr char kSaltMagic[8] = {'H', 'U', 'S', 'H', 'S', 'L', 'T', '1'};
constexpr size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// A file is the magic (8 bytes), the nonce (24) and then the ciphertext with its tag (16), so the
// sealed part starts at byte 32.
constexpr size_t kHeader = kMagicBytes + kNonce;
constexpr size_t kGeneration = 8;
constexpr size_t kMaxTypeName = 64;
constexpr const char* kSaltFile = "store.salt";
constexpr const char* kLockFile = "store.lock";
constexpr std::string_view kExtension = ".sav";
constexpr std::string_view kPreviousExtension = ".prev.sav";
constexpr const char* kTempExtension = ".tmp";

// ReadFile's error for something that is there but is no regular file (a folder, a pipe).
constexpr int kNotRegular = -1;

std::string ErrnoText(int e) {
  // The marker is negative, so it cannot be mistaken for a real errno value.
  if (e == kNotRegular) return "not a regular file";
  return std::error_code(e, std::generic_category()).message();
}

// Associated data: the magic and the identifier, so a record only opens under its own name.
void AssociatedData(const char* magic, std::string_view id, std::vector<uint8_t>& out) {
  // The magic has a fixed length, so no separator is needed before the identifier. Including it
  // also means that a file whose magic is swapped for the other format's no longer opens.
  out.assign(magic, magic + kMagicBytes);
  out.insert(out.end(), id.begin(), id.end());
}

// Missing and Failed are kept apart because callers may create what is missing but must leave
// alone what they could not read.
enum class ReadResult { Ok, Missing, Failed, TooLarge };

// Reads a whole regular file of at most `limit` bytes. `err` is set only for Missing and Failed,
// and `out` holds data only on Ok.
ReadResult ReadFile(const std::string& path, size_t limit, std::vector<uint8_t>& out, int& err) {
  out.clear();
  // Non-blocking so that a named pipe in a record's place fails instead of waiting forever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    err = errno;
    // ENOTDIR means that part of the path is no folder, so the file cannot exist there either.
    return err == ENOENT || err == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    err = errno;
    ::close(fd);
    return ReadResult::Failed;
  }
  // Opening a pipe for reading without blocking succeeds, so pipes and other special files are
  // turned away here.
  if (!S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
    ::close(fd);
    return ReadResult::Failed;
  }
  // Compared before the buffer is sized, so an oversized file costs no memory.
  if (static_cast<uint64_t>(st.st_size) > limit) {
    ::close(fd);
    return ReadResult::TooLarge;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      ::close(fd);
      out.clear();
      return ReadResult::Failed;
    }
    // The file shrank after fstat. The buffer is cut to what was read, and the caller's own size
    // and content checks judge the rest.
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  return ReadResult::Ok;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so one is supplied for the caller's message.
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A rename or unlink changes the folder, which the file's own fsync does not cover. This is best
// effort: a failure is ignored, since the files are already in place by then.
void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string RandomTag() {
  uint8_t r[8];
  randombytes_buf(r, sizeof r);
  static const char* hex = "0123456789abcdef";
  std::string s;
  // Each byte gives two digits, high half first, so 0xAF becomes "af" and the tag is 16 characters
  // long.
  for (uint8_t b : r) s += hex[b >> 4], s += hex[b & 15];
  return s;
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                     t.tm_hour, t.tm_min, t.tm_sec);
}

// Held while a process writes into the folder: a temporary file found by the holder belongs to
// a write that was killed, since every live writer holds the lock while it has one.
struct WriterLock {
  explicit WriterLock(const std::string& path)
      : fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    // Does not wait: when the lock is held elsewhere, `fd` becomes -1 and the holder can be told
    // from the others by that alone.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ~WriterLock() {
    // Closing the descriptor also releases the lock.
    if (fd >= 0) ::close(fd);
  }
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;
  int fd;
};

SaveCopyRead Bad(SaveReadStatus status, std::string reason) {
  return {status, 0, std::move(reason)};
}

}  // namespace

SaveStore::SaveStore(std::string directory, std::string_view password)
    : directory_(std::move(directory)), password_(password) {}

void SaveStore::SetPassword(std::string_view password) {
  // Setting the same password again keeps the derived key. A different one drops it, and the next
  // EnsureKey derives anew.
  if (password == password_) return;
  password_.assign(password);
  key_ = SaveKey();
}

// Turns an identifier into a file name by percent-escaping every byte outside letters, digits, '_'
// and '-': "a b/1" becomes "a%20b%2F1.sav". Since '%' is escaped too, two different identifiers
// never give the same name.
std::optional<std::string> SaveStore::FileNameFor(std::string_view id) {
  if (id.empty()) return std::nullopt;
  static const char* hex = "0123456789ABCDEF";
  std::string name;
  name.reserve(id.size() + 8);
  for (char ch : id) {
    // Made unsigned so that bytes from 0x80 up index the hex digits correctly.
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
        c == '-') {
      name += ch;
    } else {
      name += '%';
      name += hex[c >> 4];
      name += hex[c & 15];
    }
    // The limit counts escaped characters, three for each replaced byte, and testing it inside the
    // loop ends early on a very long identifier.
    if (name.size() > kMaxFileStem) return std::nullopt;
  }
  return name.append(kExtension);
}

std::optional<std::string> SaveStore::PreviousFileNameFor(std::string_view id) {
  auto name = FileNameFor(id);
  // Stems never hold a '.', so "<stem>.prev.sav" is no other identifier's file.
  if (name) name->replace(name->size() - kExtension.size(), kExtension.size(), kPreviousExtension);
  return name;
}

// Makes an identifier fit for one log line: a newline becomes \x0A. The backslash is escaped as
// well, so an escape can be told from the same characters in the identifier. Output stops soon
// after 120 characters.
std::string SaveStore::Printable(std::string_view id) {
  std::string out;
  for (char ch : id) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += ch;
    } else {
      out += fmt::format("\\x{:02X}", c);
    }
    if (out.size() > 120) {
      out += "...";
      break;
    }
  }
  return out;
}

std::string SaveStore::PathOf(const std::string& name) const {
  return (fs::path(directory_) / name).string();
}

// Makes key_ ready, reading the salt file only while there is no key. Readers pass false for
// `createSalt`, so that loading never creates a salt; only a store does.
SaveStore::KeyState SaveStore::EnsureKey(bool createSalt, std::string& reason) const {
  if (key_.valid()) return KeyState::Ok;
  const std::string path = PathOf(kSaltFile);
  std::vector<uint8_t> bytes;
  int err = 0;
  const ReadResult r = ReadFile(path, 64, bytes, err);
  const auto good = [&] {
    // A whole salt file is 24 bytes, the magic (8) and the salt (16), so the 64-byte read limit
    // leaves room to notice one that is too long.
    return bytes.size() == sizeof kSaltMagic + SaveKey::kSaltBytes &&
           std::memcmp(bytes.data(), kSaltMagic, sizeof kSaltMagic) == 0;
  };
  // A salt that is there but unreadable is never replaced: every record is sealed under it.
  if (r == ReadResult::Failed) {
    reason = fmt::format("the store's salt file {} cannot be read ({})", path, ErrnoText(err));
    return KeyState::Unusable;
  }
  if (r == ReadResult::TooLarge || (r == ReadResult::Ok && !good())) {
    reason = fmt::format("the store's salt file {} is damaged", path);
    return KeyState::Unusable;
  }
  if (r == ReadResult::Missing) {
    if (!createSalt) {
      reason = fmt::format("the store's salt file {} is missing", path);
      return KeyState::Missing;
    }
    std::vector<uint8_t> file(kSaltMagic, kSaltMagic + sizeof kSaltMagic);
    const SaveKey::Salt fresh = SaveKey::RandomSalt();
    file.insert(file.end(), fresh.begin(), fresh.end());
    // Another process may create the salt at the same moment: the first one wins.
    if (!CreateExclusively(path, file, reason)) return KeyState::Unusable;
    // The key must come from the salt on disk, not from `fresh`: if another process created the
    // file first, records sealed under `fresh` could not be opened again.
    if (ReadFile(path, 64, bytes, err) != ReadResult::Ok || !good()) {
      reason = fmt::format("the store's salt file {} cannot be read back", path);
      return KeyState::Unusable;
    }
  }
  std::memcpy(salt_.data(), bytes.data() + sizeof kSaltMagic, SaveKey::kSaltBytes);
  // A failed derivation leaves key_ invalid, so the next call tries again from the salt file.
  if (!SaveKey::Derive(password_, salt_, key_)) {
    reason = "the save key cannot be derived";
    return KeyState::Unusable;
  }
  return KeyState::Ok;
}

// Starts the slow derivation early without touching key_. The result goes to the process-wide
// cache, where EnsureKey's Derive finds it or waits for it. It never creates a salt.
void SaveStore::PrefetchKey() const {
  if (key_.valid()) return;
  std::vector<uint8_t> bytes;
  int err = 0;
  if (ReadFile(PathOf(kSaltFile), 64, bytes, err) != ReadResult::Ok ||
      bytes.size() != sizeof kSaltMagic + SaveKey::kSaltBytes ||
      std::memcmp(bytes.data(), kSaltMagic, sizeof kSaltMagic) != 0)
    return;  // the first load reports what is wrong with it
  SaveKey::Salt salt;
  std::memcpy(salt.data(), bytes.data() + sizeof kSaltMagic, SaveKey::kSaltBytes);
  SaveKey::Prefetch(password_, salt);
}

// Looks only for the current file and does not open it: a damaged record still exists, while a
// previous version on its own does not count.
bool SaveStore::Exists(std::string_view id) const {
  const auto name = FileNameFor(id);
  if (!name) return false;
  struct stat st {};
  return ::stat(PathOf(*name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Opens one file and checks it from the outside in: size, magic, key, seal, type name, layout and
// lastly the caller's check. When `fileBytes` is given it receives the raw sealed file, which
// StorePayload needs for rotation.
SaveCopyRead SaveStore::ReadCopy(const std::string& path, std::string_view id,
                                 std::string_view type, PayloadCheck check,
                                 std::vector<uint8_t>& payload,
                                 std::vector<uint8_t>* fileBytes) const {
  std::vector<uint8_t> local;
  std::vector<uint8_t>& file = fileBytes ? *fileBytes : local;
  int err = 0;
  switch (ReadFile(path, kMaxFileBytes, file, err)) {
    case ReadResult::Missing:
      return Bad(SaveReadStatus::Missing, "is missing");
    case ReadResult::Failed:
      return Bad(SaveReadStatus::Unopenable, fmt::format("cannot be read ({})", ErrnoText(err)));
    case ReadResult::TooLarge:
      return Bad(SaveReadStatus::Damaged, "is larger than any record");
    case ReadResult::Ok:
      break;
  }
  // The least a record can be is 32 header bytes, 16 tag bytes and the 2-byte type length, 50 in
  // all.
  if (file.size() < kHeader + kTag + 2) return Bad(SaveReadStatus::Damaged, "is truncated");
  const char* magic = nullptr;
  if (std::memcmp(file.data(), kMagicV2, kMagicBytes) == 0) {
    magic = kMagicV2;
  } else if (std::memcmp(file.data(), kMagicV1, kMagicBytes) == 0) {
    magic = kMagicV1;
  } else {
    return Bad(SaveReadStatus::Damaged, "is not a save record of this game");
  }
  std::string keyReason;
  switch (EnsureKey(false, keyReason)) {
    case KeyState::Ok:
      break;
    case KeyState::Missing:  // with the salt gone nothing sealed under it opens again
      return Bad(SaveReadStatus::Damaged, "cannot be opened: " + keyReason);
    case KeyState::Unusable:
      // A salt problem may pass, so the record counts as unopenable rather than damaged, and
      // StorePayload then refuses to replace it.
      return Bad(SaveReadStatus::Unopenable, "cannot be opened: " + keyReason);
  }
  std::vector<uint8_t> ad;
  AssociatedData(magic, id, ad);
  scratch_.resize(file.size() - kHeader - kTag);
  unsigned long long plainLen = 0;
  // The nonce sits right after the magic. A changed byte, another identifier and a wrong password
  // all fail this same test and cannot be told apart.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          scratch_.data(), &plainLen, nullptr, file.data() + kHeader, file.size() - kHeader,
          ad.data(), ad.size(), file.data() + kMagicBytes, key_.data()) != 0) {
    return Bad(SaveReadStatus::Damaged, "is damaged or was sealed with another password");
  }
  const std::string layout = fmt::format("does not match the {} layout", type);
  // The length is stored low byte first, so bytes 14 and 0 mean 14. Too short a plaintext gives
  // SIZE_MAX, which the next test rejects before adding to it could overflow.
  const size_t typeLen = plainLen >= 2 ? scratch_[0] | (scratch_[1] << 8) : SIZE_MAX;
  // Comparing pointers is enough, as `magic` was set from one of the two constants above.
  const size_t extra = magic == kMagicV2 ? kGeneration : 0;
  if (typeLen > kMaxTypeName || 2 + typeLen + extra > plainLen)
    return Bad(SaveReadStatus::Damaged, layout);
  // This view points into scratch_ and holds only until the next read reuses that buffer.
  const std::string_view stored(reinterpret_cast<const char*>(scratch_.data() + 2), typeLen);
  if (stored != type) {
    return Bad(SaveReadStatus::Damaged,
               fmt::format("holds a {}, not a {}", Printable(stored), type));
  }
  SaveCopyRead r{SaveReadStatus::Ok, 0, {}};
  // Low byte first: 1, 2 and then zeros give 513. For the first format the loop does not run and
  // the generation stays 0.
  for (size_t i = 0; i < extra; ++i)
    r.generation |= static_cast<uint64_t>(scratch_[2 + typeLen + i]) << (8 * i);
  payload.assign(scratch_.begin() + static_cast<long>(2 + typeLen + extra),
                 scratch_.begin() + static_cast<long>(plainLen));
  if (check && !check(payload)) {
    payload.clear();
    return Bad(SaveReadStatus::Damaged, layout);
  }
  return r;
}

SaveCopyRead SaveStore::LoadPayloadCopy(std::string_view id, std::string_view type, SaveCopy copy,
                                        std::vector<uint8_t>& out, PayloadCheck check) const {
  const auto name = copy == SaveCopy::Current ? FileNameFor(id) : PreviousFileNameFor(id);
  if (!name) return Bad(SaveReadStatus::Missing, "has an empty or too long identifier");
  std::vector<uint8_t> payload;
  SaveCopyRead r = ReadCopy(PathOf(*name), id, type, check, payload, nullptr);
  // `out` changes only on success, so a failed attempt leaves the caller's data as it was.
  if (r.ok()) out = std::move(payload);
  return r;
}

bool SaveStore::LoadPayload(std::string_view id, std::string_view type, std::vector<uint8_t>& out,
                            PayloadCheck check) const {
  if (!FileNameFor(id)) {
    log::Error("Save identifier \"{}\" is empty or too long; reading it as absent", Printable(id));
    return false;
  }
  const SaveCopyRead current = LoadPayloadCopy(id, type, SaveCopy::Current, out, check);
  // A missing current file ends the search without a message or a fallback, so a lone previous
  // version is not brought back as the record.
  if (current.ok() || current.status == SaveReadStatus::Missing) return current.ok();
  const SaveCopyRead previous = LoadPayloadCopy(id, type, SaveCopy::Previous, out, check);
  if (previous.ok()) {
    log::Warning("Save record \"{}\" {}; using its previous version", Printable(id),
                 current.reason);
    return true;
  }
  // When both copies fail for the same reason, one sentence covers both instead of repeating it.
  if (previous.reason == current.reason) {
    log::Error("Save record \"{}\" and its previous version {}; reading it as absent",
               Printable(id), current.reason);
  } else if (previous.status == SaveReadStatus::Missing) {
    log::Error("Save record \"{}\" {}; reading it as absent", Printable(id), current.reason);
  } else {
    log::Error("Save record \"{}\" {}, and its previous version {}; reading it as absent",
               Printable(id), current.reason, previous.reason);
  }
  return false;
}

// Gives a damaged file a ".damaged" name. With `inPlace` the file also stays under its old name
// where links work, as a new one is about to replace it; otherwise it is moved away. False means
// the caller must give up the save.
bool SaveStore::KeepAside(const std::string& path, std::string_view id, const std::string& reason,
                          bool inPlace) const {
  const std::string stamp = TimeStamp();
  int err = 0;
  // Stamps count whole seconds, so a second file kept within the same second gets "-2", the next
  // "-3", up to 99.
  for (int n = 1; n < 100; ++n) {
    const std::string aside = n == 1 ? fmt::format("{}.{}.damaged", path, stamp)
                                     : fmt::format("{}.{}-{}.damaged", path, stamp, n);
    // A hard link leaves the damaged file in its place until the new one is renamed over it, so
    // the record never goes missing; where links are refused, or the file is to go, a rename
    // (which replaces nothing: the name was just free).
    int rc = inPlace ? ::link(path.c_str(), aside.c_str()) : -1;
    // A link refused because the name is taken goes on to the next number; any other refusal falls
    // through to the rename.
    if (rc != 0 && (!inPlace || errno != EEXIST)) {
      struct stat st {};
      // rename() would replace an existing file, so the name is looked up first. lstat also sees a
      // symbolic link that points nowhere.
      rc = ::lstat(aside.c_str(), &st) == 0 ? (errno = EEXIST, -1)
                                            : ::rename(path.c_str(), aside.c_str());
    }
    if (rc == 0) {
      log::Warning("Save record \"{}\": {} {}; kept it as {}", Printable(id), path, reason, aside);
      return true;
    }
    err = errno;
    // Only a taken name is worth another try; other errors would come back for each number.
    if (err != EEXIST) break;
  }
  log::Error("Cannot save \"{}\": {} {} and cannot be kept aside ({}); leaving it as it is",
             Printable(id), path, reason, ErrnoText(err));
  return false;
}

bool SaveStore::StorePayload(std::string_view id, std::string_view type,
                             const std::vector<uint8_t>& payload, uint64_t generation,
                             Previous previous, PayloadCheck check) {
  const auto name = FileNameFor(id);
  if (!name) {
    log::Error("Cannot save \"{}\": the identifier is empty or too long", Printable(id));
    return false;
  }
  // Uses the limit that ReadCopy reads with, so whatever is stored here is small enough to load.
  // The name limit also keeps the length within its two bytes.
  if (type.size() > kMaxTypeName ||
      payload.size() + kHeader + kTag + 2 + type.size() + kGeneration > kMaxFileBytes) {
    log::Error("Cannot save \"{}\": the record is too large", Printable(id));
    return false;
  }
  // Runs the check that a load would run, so a record that could not be read back is refused
  // before it replaces a good one.
  if (check && !check(payload)) {
    log::Error("Cannot save \"{}\": the {} holds a value it could not be read back with",
               Printable(id), type);
    return false;
  }
  std::error_code ec;
  if (!CreatePrivateDir(directory_, ec)) {
    log::Error("Cannot save \"{}\": the folder {} cannot be created ({})", Printable(id),
               directory_, ec ? ec.message() : ErrnoText(ENOTDIR));
    return false;
  }
  // Held until this function returns, so it covers the temporaries and both renames.
  const WriterLock lock(PathOf(kLockFile));
  RemoveStaleTemporaries(lock.fd >= 0);
  std::string reason;
  // If the salt was gone, a new one is made here. Older records then fail to open below and are
  // kept aside as damaged instead of being overwritten.
  if (EnsureKey(true, reason) != KeyState::Ok) {
    log::Error("Cannot save \"{}\": {}; nothing was written", Printable(id), reason);
    return false;
  }

  // What is there now decides what becomes of it: a readable current version may become the
  // previous one, a damaged file is kept aside, and one that cannot be read stops the store.
  const std::string currentPath = PathOf(*name);
  const std::string previousPath = PathOf(*PreviousFileNameFor(id));
  std::vector<uint8_t> currentBytes, scratchPayload;
  const SaveCopyRead current =
      ReadCopy(currentPath, id, type, check, scratchPayload, &currentBytes);
  if (current.status == SaveReadStatus::Unopenable) {
    log::Error("Cannot save \"{}\": {} {}; leaving it as it is", Printable(id), currentPath,
               current.reason);
    return false;
  }
  // Only a readable current version is worth keeping as the previous one, and only when the caller
  // asks for it; otherwise a good previous version stays untouched.
  const bool rotate = current.ok() && previous == Previous::FromCurrent;
  const SaveCopyRead old = ReadCopy(previousPath, id, type, check, scratchPayload, nullptr);
  // A previous version that cannot be read blocks the save only when rotation would replace it.
  if (rotate && old.status == SaveReadStatus::Unopenable) {
    log::Error("Cannot save \"{}\": {} {}; leaving it as it is", Printable(id), previousPath,
               old.reason);
    return false;
  }
  // A damaged previous version can never be read back: it goes aside now rather than linger.
  if (old.status == SaveReadStatus::Damaged && !KeepAside(previousPath, id, old.reason, rotate))
    return false;
  // Kept aside in place, because the rename at the end puts the new record over it.
  if (current.status == SaveReadStatus::Damaged &&
      !KeepAside(currentPath, id, current.reason, true))
    return false;

  std::vector<uint8_t> plain;
  plain.reserve(2 + type.size() + kGeneration + payload.size());
  // The type length goes low byte first, as ReadCopy expects: "SaveTypeEnable" gives 14, 0.
  plain.push_back(static_cast<uint8_t>(type.size()));
  plain.push_back(static_cast<uint8_t>(type.size() >> 8));
  plain.insert(plain.end(), type.begin(), type.end());
  for (size_t i = 0; i < kGeneration; ++i)
    plain.push_back(static_cast<uint8_t>(generation >> (8 * i)));
  plain.insert(plain.end(), payload.begin(), payload.end());

  // With that 14-letter name and a 10-byte payload the plaintext is 2 + 14 + 8 + 10 = 34 bytes and
  // the file 32 + 34 + 16 = 82.
  std::vector<uint8_t> file(kHeader + plain.size() + kTag);
  std::memcpy(file.data(), kMagicV2, kMagicBytes);
  // One key seals every record in the folder, so each write needs a nonce of its own; 24 random
  // bytes make a repeat practically impossible.
  randombytes_buf(file.data() + kMagicBytes, kNonce);
  std::vector<uint8_t> ad;
  AssociatedData(kMagicV2, id, ad);
  unsigned long long sealedLen = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(file.data() + kHeader, &sealedLen, plain.data(),
                                             plain.size(), ad.data(), ad.size(), nullptr,
                                             file.data() + kMagicBytes, key_.data());
  file.resize(kHeader + sealedLen);
  sodium_memzero(plain.data(), plain.size());

  std::string newTemp, previousTemp;
  // The new record is complete on disk before either existing version is touched, so a full disk
  // costs neither of them.
  if (!WriteTemporary(currentPath, file, id, newTemp)) return false;
  const auto fail = [&](const std::string& target) {
    // Logged before the unlinks, which may change errno.
    log::Error("Cannot save \"{}\": the record could not be written (rename to {}: {})",
               Printable(id), target, ErrnoText(errno));
    ::unlink(newTemp.c_str());
    if (!previousTemp.empty()) ::unlink(previousTemp.c_str());
    return false;
  };
  // The previous version goes into place first, so the current file is never missing and is
  // always the old record or the new one.
  if (rotate) {
    // The sealed bytes are copied as they are. The associated data holds the identifier and not
    // the file name, so they open under the previous name too.
    if (!WriteTemporary(previousPath, currentBytes, id, previousTemp)) {
      ::unlink(newTemp.c_str());
      return false;
    }
    if (::rename(previousTemp.c_str(), previousPath.c_str()) != 0) return fail(previousPath);
    // The temporary's name is gone after the rename, so a later failure has nothing to unlink for
    // it.
    previousTemp.clear();
  }
  // Between the two renames both names hold the old record, so stopping there loses nothing that
  // was stored before.
  if (::rename(newTemp.c_str(), currentPath.c_str()) != 0) return fail(currentPath);
  SyncDirectory(directory_);
  return true;
}

// Writes `bytes` to a new file beside `path`, in the same folder because a rename cannot cross
// file systems. On failure it logs, removes the file and leaves `temp` empty; on success the
// caller must rename or unlink it.
bool SaveStore::WriteTemporary(const std::string& path, const std::vector<uint8_t>& bytes,
                               std::string_view id, std::string& temp) const {
  temp = path + "." + RandomTag() + kTempExtension;
  auto fail = [&](const char* step, int e) {
    log::Error("Cannot save \"{}\": the record could not be written ({} {}: {})", Printable(id),
               step, temp, ErrnoText(e));
    ::unlink(temp.c_str());
    temp.clear();
    return false;
  };
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return fail("open", errno);
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    // Saved at once, as close() may overwrite errno.
    const int e = errno;
    ::close(fd);
    return fail("write", e);
  }
  // The data must reach the disk before the rename, or a power cut could leave the record's name
  // on an empty or partial file.
  if (::fsync(fd) != 0) {
    const int e = errno;
    ::close(fd);
    return fail("fsync", e);
  }
  if (::close(fd) != 0) return fail("close", errno);
  return true;
}

// Creates the salt file whole or not at all where links work: it is written under a temporary name
// and then linked to `path`. True can also mean that another process got there first, so the
// caller has to read the file back.
bool SaveStore::CreateExclusively(const std::string& path, const std::vector<uint8_t>& bytes,
                                  std::string& reason) const {
  const std::string temp = path + "." + RandomTag() + kTempExtension;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int e = errno;
  // A close error counts only if everything before it went well, so the first error is the one
  // reported.
  if (fd >= 0 && ::close(fd) != 0 && ok) ok = false, e = errno;
  // link() refuses to replace an existing file, unlike rename().
  bool linked = ok && ::link(temp.c_str(), path.c_str()) == 0;
  // EEXIST is no failure here: a salt is already in place, and that one is used.
  if (ok && !linked && errno != EEXIST) ok = false, e = errno;
  ::unlink(temp.c_str());
  // File systems without hard links (the browser's) still create exclusively; a write cut
  // short there leaves a short salt, which the reader reports as damaged.
  if (!ok && (e == EMLINK || e == EPERM || e == ENOSYS || e == EOPNOTSUPP)) {
    // O_EXCL keeps the rule that the first creator wins, though the file is visible here before it
    // is fully written.
    const int direct = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ok = direct >= 0 && WriteAll(direct, bytes.data(), bytes.size()) && ::fsync(direct) == 0;
    if (!ok) e = direct < 0 ? errno : e;
    if (direct >= 0 && ::close(direct) != 0 && ok) ok = false, e = errno;
    if (!ok && direct < 0 && e == EEXIST) ok = true;  // another process won: its salt counts
  }
  if (!ok) {
    reason = fmt::format("the store's salt file {} cannot be created ({})", path, ErrnoText(e));
    return false;
  }
  SyncDirectory(directory_);
  return true;
}

void SaveStore::RemoveStaleTemporaries(bool all) const {
  // Without the writer lock another process may be writing: only a temporary untouched for a
  // minute is surely nobody's write in progress.
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  // Each step reports through `ec` instead of throwing, and an error just ends the clean-up, which
  // a save does not depend on.
  for (auto it = fs::directory_iterator(directory_, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    std::error_code fileEc;
    // Only the last extension counts, so temporaries of records and of the salt both match, while
    // files kept aside as ".damaged" stay.
    if (p.extension() != kTempExtension || !it->is_regular_file(fileEc)) continue;
    if (all) {
      fs::remove(p, fileEc);
      continue;
    }
    const auto written = it->last_write_time(fileEc);
    // When the time cannot be read the returned value means nothing, so the file is left alone.
    if (!fileEc && now - written > std::chrono::minutes(1)) fs::remove(p, fileEc);
  }
}

// Removes both versions and counts a file that is already gone as deleted, so repeating a delete
// succeeds. Copies kept aside as damaged are not touched.
bool SaveStore::Delete(std::string_view id) {
  const auto name = FileNameFor(id);
  if (!name) return true;  // nothing can be stored under it
  // The previous version first: a delete cut short leaves a whole record, never a lone
  // previous version that could come back.
  for (const std::string& file : {*PreviousFileNameFor(id), *name}) {
    if (::unlink(PathOf(file).c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) {
      log::Error("Cannot delete save record \"{}\" ({})", Printable(id), ErrnoText(errno));
      return false;
    }
  }
  // Makes the removals last through a power cut, so that a deleted record does not reappear.
  SyncDirectory(directory_);
  return true;
}

}  // namespace hush
