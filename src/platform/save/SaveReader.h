#pragma once
// Decodes a save record's payload written by SaveWriter. Bounds-checked: the first value that
// is missing, of another kind or out of range marks the reader failed, and every later read
// fails too, so a record's Read() can read straight through and the store checks ok() once.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Math.h"

namespace hush {

class SaveReader {
 public:
  /// Longest string a record may hold, bytes.
  static constexpr uint32_t kMaxString = 64 * 1024;

  SaveReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Bool(bool& out);
  bool Int(int32_t& out);
  /// Fails on NaN or infinity: no record holds one.
  bool Float(float& out);
  bool String(std::string& out);
  /// Fails when a component is NaN or infinite.
  bool Vector(Vec3& out);

  /// No read has failed so far.
  bool ok() const { return ok_; }
  /// Every byte was consumed.
  bool atEnd() const { return pos_ == size_; }

 private:
  bool Kind(uint8_t kind);
  bool Raw32(uint32_t& out);
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace hush
