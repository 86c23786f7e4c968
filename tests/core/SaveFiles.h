#pragma once
// Helpers for the save slot tests: numbered saves whose two records show when a slot mixes
// two saves, and the files of a data folder, to damage them and to show that nothing changed.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/SaveSlots.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
#include "platform/save/SaveStore.h"

namespace hush::test {

/// Save number n in "Level_2": n is its stage, its date, its hit points and its x position.
inline SaveTypeGame HeaderOf(int n) {
  return SaveTypeGame{std::to_string(n), "01:00", "Level_2", n};
}
inline SaveTypePlayer PlayerOf(int n) {
  return SaveTypePlayer{Vec3(static_cast<float>(n), 0, 0), {}, {}, n, 0};
}

/// The number of the save `slot` reads as (0 when it does not load), failing the test when its
/// header and player are not of one save.
inline int SaveIn(const SaveStore& saves, int slot, SaveSlots::Found* found = nullptr) {
  SaveTypeGame h;
  SaveTypePlayer p;
  const SaveSlots::Found f = SaveSlots::Read(saves, slot, h, p);
  if (found) *found = f;
  if (f != SaveSlots::Found::Loaded) return 0;
  EXPECT_EQ(h, HeaderOf(h.Stage_)) << "header of save " << h.Stage_;
  EXPECT_EQ(p, PlayerOf(h.Stage_)) << "player does not belong to save " << h.Stage_;
  return h.Stage_;
}

inline std::vector<uint8_t> BytesOf(const std::string& file) {
  std::ifstream f(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

/// Every regular file of `dir` by name, with its bytes.
inline std::map<std::string, std::vector<uint8_t>> FilesOf(const std::string& dir) {
  std::map<std::string, std::vector<uint8_t>> out;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    std::error_code ec;
    if (e.is_regular_file(ec)) out[e.path().filename().string()] = BytesOf(e.path().string());
  }
  return out;
}

/// The bytes of every file kept aside as damaged, sorted.
inline std::vector<std::vector<uint8_t>> KeptAsideIn(const std::string& dir) {
  std::vector<std::vector<uint8_t>> out;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".damaged") out.push_back(BytesOf(e.path().string()));
  std::sort(out.begin(), out.end());
  return out;
}

/// Flips one bit in the sealed part of a record file.
inline void Flip(const std::string& file) {
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekg(-20, std::ios::end);
  const char c = static_cast<char>(f.get() ^ 1);
  f.seekp(-20, std::ios::end);
  f.put(c);
}

/// Puts an empty folder where `file` was.
inline void MakeFolder(const std::string& file) {
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
}

}  // namespace hush::test
