#pragma once
// Encodes one save record's fields into the store's binary payload. Every value carries a
// one-byte kind so a record read with the wrong layout fails instead of misreading.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace hush {

/// Kind byte in front of every encoded value.
enum class SaveValueKind : uint8_t {
  Bool = 'b',
  Int = 'i',
  Float = 'f',
  String = 's',
  Vector = 'v'
};

class SaveWriter {
 public:
  void Bool(bool v);
  /// 32-bit signed, little endian.
  void Int(int32_t v);
  /// 32-bit IEEE float, little endian.
  void Float(float v);
  /// Length-prefixed UTF-8 bytes; limit: SaveReader::kMaxString bytes.
  void String(std::string_view v);
  /// Three floats.
  void Vector(const Vec3& v);

  /// The encoded payload so far.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  /// Empties the payload, keeping its capacity.
  void Clear() { bytes_.clear(); }

 private:
  void Raw32(uint32_t v);
  std::vector<uint8_t> bytes_;
};

}  // namespace hush
