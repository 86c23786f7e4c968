#pragma once
// What reading one kept copy of a save record found.

#include <cstdint>
#include <string>

namespace hush {

/// Which of a record's two kept versions.
enum class SaveCopy : uint8_t {
  Current,   ///< the last one stored
  Previous,  ///< the one before it
};

/// How reading one copy of a record ended.
enum class SaveReadStatus : uint8_t {
  Ok,         ///< opened, authentic, of the asked type and layout
  Missing,    ///< no file
  Damaged,    ///< a file that is no readable record: truncated, tampered, foreign, another type
  Unopenable  ///< a file (or the store's salt) that cannot be read: permission, I/O error, not a
              ///< regular file; it may well be intact, so nothing may be written over it
};

struct SaveCopyRead {
  SaveReadStatus status = SaveReadStatus::Missing;
  /// The save this copy was written by (SaveStore::Store's `generation`; 0 for older files).
  uint64_t generation = 0;
  /// Why the copy is not Ok, for log lines ("is truncated", "cannot be read (Permission denied)").
  std::string reason;

  bool ok() const { return status == SaveReadStatus::Ok; }
};

}  // namespace hush
