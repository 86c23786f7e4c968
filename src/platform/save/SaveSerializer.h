#pragma once
// The engine's save serialiser: one SaveStore over the data directory, configured once per
// process by the settings object (binary, sealed, the build's password).

#include <string>
#include <string_view>

#include "platform/save/SaveStore.h"
#include "platform/scene/EngineSystem.h"

namespace hush {

class SaveSerializer : public EngineSystem {
 public:
  /// Stores under EngineConfig::dataDir, or DefaultDataDir() when that is empty.
  explicit SaveSerializer(Engine& engine);

  /// $XDG_DATA_HOME/hush, else ~/.local/share/hush, else ./hush-data.

  /// Sets the password every later store and load uses.
  void Configure(std::string_view password) { store_.SetPassword(password); }
  /// The folder the records live in.
  const std::string& directory() const { return store_.directory(); }
  SaveStore& store() { return store_; }
  const SaveStore& store() const { return store_; }

  bool Exists(std::string_view id) const { return store_.Exists(id); }
  template <SaveRecord R>
  bool Load(std::string_view id, R& out) const {
    return store_.Load(id, out);
  }
  template <SaveRecord R>
  bool Store(std::string_view id, const R& record) {
    return store_.Store(id, record);
  }
  bool Delete(std::string_view id) { return store_.Delete(id); }

 private:
  SaveStore store_;
};

}  // namespace hush
