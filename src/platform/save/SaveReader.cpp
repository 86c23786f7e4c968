/*
 * Decodes tagged values from a byte buffer: Kind checks the tag byte, then the typed method reads
 * what follows. A failure clears ok_, which both helpers test first, so later reads fail too.
 */
#include "platform/save/SaveReader.h"

#include <cmath>
#include <cstring>

#include "platform/save/SaveWriter.h"

namespace hush {

bool SaveReader::Kind(uint8_t kind) {
  if (!ok_ || pos_ >= size_ || data_[pos_] != kind) return ok_ = false;
  ++pos_;
  return true;
}

bool SaveReader::Raw32(uint32_t& out) {
  // pos_ never passes size_, so the subtraction cannot wrap.
  if (!ok_ || size_ - pos_ < 4) return ok_ = false;
  out = 0;
  // Least significant byte first: 2C 01 00 00 gives 300.
  for (int i = 0; i < 4; ++i) out |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
  pos_ += 4;
  return true;
}

bool SaveReader::Bool(bool& out) {
  if (!Kind(static_cast<uint8_t>(SaveValueKind::Bool))) return false;
  // Only 0 and 1 are accepted.
  if (pos_ >= size_ || data_[pos_] > 1) return ok_ = false;
  out = data_[pos_++] == 1;
  return true;
}

bool SaveReader::Int(int32_t& out) {
  uint32_t v;
  if (!Kind(static_cast<uint8_t>(SaveValueKind::Int)) || !Raw32(v)) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool SaveReader::Float(float& out) {
  uint32_t bits;
  if (!Kind(static_cast<uint8_t>(SaveValueKind::Float)) || !Raw32(bits)) return false;
  float f;
  std::memcpy(&f, &bits, 4);
  if (!std::isfinite(f)) return ok_ = false;
  out = f;
  return true;
}

bool SaveReader::String(std::string& out) {
  uint32_t n;
  if (!Kind(static_cast<uint8_t>(SaveValueKind::String)) || !Raw32(n)) return false;
  // The length is checked before any bytes are copied.
  if (n > kMaxString || size_ - pos_ < n) return ok_ = false;
  out.assign(reinterpret_cast<const char*>(data_ + pos_), n);
  pos_ += n;
  return true;
}

bool SaveReader::Vector(Vec3& out) {
  if (!Kind(static_cast<uint8_t>(SaveValueKind::Vector))) return false;
  // Filled locally, so a failure at any component leaves out unchanged.
  Vec3 v;
  for (int i = 0; i < 3; ++i) {
    uint32_t bits;
    if (!Raw32(bits)) return false;
    std::memcpy(&v[i], &bits, 4);
    if (!std::isfinite(v[i])) return ok_ = false;
  }
  out = v;
  return true;
}

}  // namespace hush
