#include "platform/save/SaveStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/base/Log.h"

namespace hush {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'H', 'U', 'S', 'H', 'S', 'A', 'V', '1'};
constexpr char kSaltMagic[8] = {'H', 'U', 'S', 'H', 'S', 'L', 'T', '1'};
constexpr size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr size_t kHeader = sizeof kMagic + kNonce;
constexpr size_t kMaxTypeName = 64;
constexpr const char* kSaltFile = "store.salt";
constexpr const char* kExtension = ".sav";
constexpr const char* kTempExtension = ".tmp";

std::string ErrnoText(int e) {
  return std::error_code(e, std::generic_category()).message();
}

// Associated data: the magic and the identifier, so a record only opens under its own name.
void AssociatedData(std::string_view id, std::vector<uint8_t>& out) {
  out.assign(kMagic, kMagic + sizeof kMagic);
  out.insert(out.end(), id.begin(), id.end());
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadFile(const std::string& path, size_t limit, std::vector<uint8_t>& out, int& err,
                    bool& tooLarge) {
  tooLarge = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return err == ENOENT || err == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return ReadResult::Failed;
  }
  if (static_cast<uint64_t>(st.st_size) > limit) {
    tooLarge = true;
    ::close(fd);
    return ReadResult::Failed;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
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
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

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
  for (uint8_t b : r) s += hex[b >> 4], s += hex[b & 15];
  return s;
}

}  // namespace

SaveStore::SaveStore(std::string directory, std::string_view password)
    : directory_(std::move(directory)), password_(password) {}

void SaveStore::SetPassword(std::string_view password) {
  if (password == password_) return;
  password_.assign(password);
  key_ = SaveKey();
}

std::optional<std::string> SaveStore::FileNameFor(std::string_view id) {
  if (id.empty()) return std::nullopt;
  static const char* hex = "0123456789ABCDEF";
  std::string name;
  name.reserve(id.size() + 8);
  for (char ch : id) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
        c == '-') {
      name += ch;
    } else {
      name += '%';
      name += hex[c >> 4];
      name += hex[c & 15];
    }
    if (name.size() > kMaxFileStem) return std::nullopt;
  }
  return name + kExtension;
}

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

void SaveStore::LogLayoutMismatch(std::string_view id, std::string_view type) {
  log::Error("Save record \"{}\" does not match the {} layout; reading it as absent", Printable(id),
             type);
}

std::string SaveStore::SaltPath() const {
  return (fs::path(directory_) / kSaltFile).string();
}

bool SaveStore::EnsureKey(bool createSalt, std::string_view id) const {
  if (key_.valid()) return true;
  std::vector<uint8_t> bytes;
  int err = 0;
  bool tooLarge = false;
  const ReadResult r = ReadFile(SaltPath(), 64, bytes, err, tooLarge);
  const bool good = r == ReadResult::Ok &&
                    bytes.size() == sizeof kSaltMagic + SaveKey::kSaltBytes &&
                    std::memcmp(bytes.data(), kSaltMagic, sizeof kSaltMagic) == 0;
  if (good) {
    std::memcpy(salt_.data(), bytes.data() + sizeof kSaltMagic, SaveKey::kSaltBytes);
  } else if (!createSalt) {
    log::Error(
        "Save record \"{}\" cannot be opened: the store's salt file {} is {}; reading it "
        "as absent",
        Printable(id), SaltPath(), r == ReadResult::Missing ? "missing" : "damaged");
    return false;
  } else {
    // No salt yet (or a damaged one, which makes every sealed record unreadable anyway).
    if (r != ReadResult::Missing)
      log::Warning("Save store salt file {} is damaged; starting a new one", SaltPath());
    salt_ = SaveKey::RandomSalt();
    std::vector<uint8_t> file(kSaltMagic, kSaltMagic + sizeof kSaltMagic);
    file.insert(file.end(), salt_.begin(), salt_.end());
    if (r == ReadResult::Missing) {
      // Another process may create the salt at the same moment: the first one wins.
      if (!CreateExclusively(SaltPath(), file, id)) return false;
      bytes.clear();
      if (ReadFile(SaltPath(), 64, bytes, err, tooLarge) != ReadResult::Ok ||
          bytes.size() != file.size()) {
        log::Error("Cannot save \"{}\": the store's salt file {} cannot be read back",
                   Printable(id), SaltPath());
        return false;
      }
      std::memcpy(salt_.data(), bytes.data() + sizeof kSaltMagic, SaveKey::kSaltBytes);
    } else if (!WriteAtomically(SaltPath(), file, id, "its salt file could not be written")) {
      return false;
    }
  }
  return SaveKey::Derive(password_, salt_, key_);
}

bool SaveStore::Exists(std::string_view id) const {
  const auto name = FileNameFor(id);
  if (!name) return false;
  struct stat st {};
  return ::stat((fs::path(directory_) / *name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SaveStore::LoadPayload(std::string_view id, std::string_view type,
                            std::vector<uint8_t>& out) const {
  const auto name = FileNameFor(id);
  if (!name) {
    log::Error("Save identifier \"{}\" is empty or too long; reading it as absent", Printable(id));
    return false;
  }
  std::vector<uint8_t> file;
  int err = 0;
  bool tooLarge = false;
  switch (ReadFile((fs::path(directory_) / *name).string(), kMaxFileBytes, file, err, tooLarge)) {
    case ReadResult::Missing:
      return false;
    case ReadResult::Failed:
      if (tooLarge) {
        log::Error("Save record \"{}\" is larger than any record; reading it as absent",
                   Printable(id));
      } else {
        log::Error("Save record \"{}\" cannot be read ({}); reading it as absent", Printable(id),
                   ErrnoText(err));
      }
      return false;
    case ReadResult::Ok:
      break;
  }
  if (file.size() < kHeader + kTag + 2) {
    log::Error("Save record \"{}\" is truncated; reading it as absent", Printable(id));
    return false;
  }
  if (std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) {
    log::Error("Save record \"{}\" is not a save record of this game; reading it as absent",
               Printable(id));
    return false;
  }
  if (!EnsureKey(false, id)) return false;
  std::vector<uint8_t> ad;
  AssociatedData(id, ad);
  scratch_.resize(file.size() - kHeader - kTag);
  unsigned long long plainLen = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          scratch_.data(), &plainLen, nullptr, file.data() + kHeader, file.size() - kHeader,
          ad.data(), ad.size(), file.data() + sizeof kMagic, key_.data()) != 0) {
    log::Error(
        "Save record \"{}\" is damaged or was sealed with another password; reading it as "
        "absent",
        Printable(id));
    return false;
  }
  const size_t typeLen = plainLen >= 2 ? scratch_[0] | (scratch_[1] << 8) : SIZE_MAX;
  if (typeLen > kMaxTypeName || 2 + typeLen > plainLen) {
    LogLayoutMismatch(id, type);
    return false;
  }
  const std::string_view stored(reinterpret_cast<const char*>(scratch_.data() + 2), typeLen);
  if (stored != type) {
    log::Error("Save record \"{}\" holds a {}, not a {}; reading it as absent", Printable(id),
               Printable(stored), type);
    return false;
  }
  out.assign(scratch_.begin() + 2 + static_cast<long>(typeLen),
             scratch_.begin() + static_cast<long>(plainLen));
  return true;
}

bool SaveStore::StorePayload(std::string_view id, std::string_view type,
                             const std::vector<uint8_t>& payload) {
  const auto name = FileNameFor(id);
  if (!name) {
    log::Error("Cannot save \"{}\": the identifier is empty or too long", Printable(id));
    return false;
  }
  if (type.size() > kMaxTypeName ||
      payload.size() + kHeader + kTag + 2 + type.size() > kMaxFileBytes) {
    log::Error("Cannot save \"{}\": the record is too large", Printable(id));
    return false;
  }
  std::error_code ec;
  fs::create_directories(directory_, ec);
  if (ec || !fs::is_directory(directory_)) {
    log::Error("Cannot save \"{}\": the folder {} cannot be created ({})", Printable(id),
               directory_, ec ? ec.message() : ErrnoText(ENOTDIR));
    return false;
  }
  RemoveStaleTemporaries();
  if (!EnsureKey(true, id)) return false;

  std::vector<uint8_t> plain;
  plain.reserve(2 + type.size() + payload.size());
  plain.push_back(static_cast<uint8_t>(type.size()));
  plain.push_back(static_cast<uint8_t>(type.size() >> 8));
  plain.insert(plain.end(), type.begin(), type.end());
  plain.insert(plain.end(), payload.begin(), payload.end());

  std::vector<uint8_t> file(kHeader + plain.size() + kTag);
  std::memcpy(file.data(), kMagic, sizeof kMagic);
  randombytes_buf(file.data() + sizeof kMagic, kNonce);
  std::vector<uint8_t> ad;
  AssociatedData(id, ad);
  unsigned long long sealedLen = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(file.data() + kHeader, &sealedLen, plain.data(),
                                             plain.size(), ad.data(), ad.size(), nullptr,
                                             file.data() + sizeof kMagic, key_.data());
  file.resize(kHeader + sealedLen);
  sodium_memzero(plain.data(), plain.size());
  return WriteAtomically((fs::path(directory_) / *name).string(), file, id, "");
}

bool SaveStore::WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                std::string_view id, std::string_view what) const {
  const std::string temp = path + "." + RandomTag() + kTempExtension;
  auto fail = [&](const char* step, int e) {
    log::Error("Cannot save \"{}\": {} ({} {}: {})", Printable(id),
               what.empty() ? "the record could not be written" : what, step, temp, ErrnoText(e));
    ::unlink(temp.c_str());
    return false;
  };
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return fail("open", errno);
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    const int e = errno;
    ::close(fd);
    return fail("write", e);
  }
  if (::fsync(fd) != 0) {
    const int e = errno;
    ::close(fd);
    return fail("fsync", e);
  }
  if (::close(fd) != 0) return fail("close", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno);
  SyncDirectory(directory_);
  return true;
}

bool SaveStore::CreateExclusively(const std::string& path, const std::vector<uint8_t>& bytes,
                                  std::string_view id) const {
  const std::string temp = path + "." + RandomTag() + kTempExtension;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int e = errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) ok = false, e = errno;
  // link() refuses to replace an existing file, unlike rename().
  if (ok && ::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) ok = false, e = errno;
  ::unlink(temp.c_str());
  if (!ok) {
    log::Error("Cannot save \"{}\": the store's salt file {} cannot be created ({})", Printable(id),
               path, ErrnoText(e));
    return false;
  }
  SyncDirectory(directory_);
  return true;
}

void SaveStore::RemoveStaleTemporaries() const {
  if (cleaned_) return;
  cleaned_ = true;
  // A write killed half-way leaves its temporary behind; one untouched for a minute is
  // nobody's write in progress.
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (auto it = fs::directory_iterator(directory_, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != kTempExtension || !it->is_regular_file(ec)) continue;
    const auto written = it->last_write_time(ec);
    if (!ec && now - written > std::chrono::minutes(1)) fs::remove(p, ec);
  }
}

bool SaveStore::Delete(std::string_view id) {
  const auto name = FileNameFor(id);
  if (!name) return true;  // nothing can be stored under it
  const std::string path = (fs::path(directory_) / *name).string();
  if (::unlink(path.c_str()) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return true;
    log::Error("Cannot delete save record \"{}\" ({})", Printable(id), ErrnoText(errno));
    return false;
  }
  SyncDirectory(directory_);
  return true;
}

}  // namespace hush
