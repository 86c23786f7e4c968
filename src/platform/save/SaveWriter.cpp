/*
 * Appends each value to one growing byte vector as a kind byte followed by its data, with nothing
 * naming the fields, so the order of calls is the record's layout.
 */
#include "platform/save/SaveWriter.h"

#include <cstring>

namespace hush {

void SaveWriter::Raw32(uint32_t v) {
  // The lowest byte goes first whatever the host's byte order: 0x01020304 is stored as 04 03 02
  // 01.
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void SaveWriter::Bool(bool v) {
  bytes_.push_back(static_cast<uint8_t>(SaveValueKind::Bool));
  bytes_.push_back(v ? 1 : 0);
}

void SaveWriter::Int(int32_t v) {
  bytes_.push_back(static_cast<uint8_t>(SaveValueKind::Int));
  Raw32(static_cast<uint32_t>(v));
}

void SaveWriter::Float(float v) {
  bytes_.push_back(static_cast<uint8_t>(SaveValueKind::Float));
  uint32_t bits;
  // Copies the bit pattern; a cast would turn 1.5 into 1.
  std::memcpy(&bits, &v, 4);
  Raw32(bits);
}

void SaveWriter::String(std::string_view v) {
  bytes_.push_back(static_cast<uint8_t>(SaveValueKind::String));
  Raw32(static_cast<uint32_t>(v.size()));
  bytes_.insert(bytes_.end(), v.begin(), v.end());
}

void SaveWriter::Vector(const Vec3& v) {
  bytes_.push_back(static_cast<uint8_t>(SaveValueKind::Vector));
  for (int i = 0; i < 3; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &v[i], 4);
    Raw32(bits);
  }
}

}  // namespace hush
