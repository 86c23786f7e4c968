#pragma once
// The real `hush` runner driven by an input file, and the dumps it writes, for the tests that
// play a shipped scene from start to end.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunCommand.h"

namespace hush::test {

/// `--scene NAME`, or `--scene-file PATH` for a path ending in ".json".
inline std::string SceneArgument(const std::string& scene) {
  const bool file = scene.size() > 5 && scene.compare(scene.size() - 5, 5, ".json") == 0;
  return file ? "--scene-file " + ShellQuote(scene) : "--scene " + ShellQuote(scene);
}

/// One headless run: its exit status, its output and the dumps taken at the asked times.
struct RunnerResult {
  int status = -1;
  std::string out;
  nlohmann::json dumps = nlohmann::json::array();
};

/// Runs `hush` with `args` (words already quoted for the shell) and its data in `dataDir`,
/// dumping into `dataDir`/dump.json; the dump, or the list of dumps `--dump-at` takes, lands
/// in `dumps` (empty when none was written). The caller removes `dataDir`.
inline RunnerResult RunHush(const std::string& args, const std::string& dataDir) {
  const std::string dump = dataDir + "/dump.json";
  const CommandResult r =
      RunCommand(ShellQuote(BuildDir() + "/hush") + " " + args + " --data-dir " +
                 ShellQuote(dataDir) + " --dump " + ShellQuote(dump));
  RunnerResult result{r.status, r.out};
  std::ifstream in(dump);
  nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
  if (d.is_array()) {
    result.dumps = std::move(d);
  } else if (d.is_object()) {
    result.dumps.push_back(std::move(d));
  }
  return result;
}

/// Runs `scene` (a scene name, or the path of a scene file ending in ".json") headless for
/// `seconds` with `--seed 1`, the input lines of `inputFile` and a dump at each of `times`;
/// `extra` is appended to the command line.
inline RunnerResult RunScene(const std::string& scene, const std::string& inputFile, double seconds,
                             const std::vector<double>& times, const std::string& extra = "") {
  const std::string dir = MakeTempDir("run");
  std::string args =
      "--headless " + SceneArgument(scene) + " --seed 1 --seconds " + std::to_string(seconds);
  if (!inputFile.empty()) args += " --input " + ShellQuote(inputFile);
  for (double t : times) args += " --dump-at " + std::to_string(t);
  if (!extra.empty()) args += " " + extra;
  RunnerResult result = RunHush(args, dir);
  std::filesystem::remove_all(dir);
  return result;
}

/// The object at `path` in one dump, or null.
inline const nlohmann::json* DumpObject(const nlohmann::json& snap, const std::string& path) {
  for (const nlohmann::json& o : snap["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

/// The fields of the first component `type` on the object at `path`, or null.
inline const nlohmann::json* DumpFields(const nlohmann::json& snap, const std::string& path,
                                        const std::string& type) {
  if (const nlohmann::json* o = DumpObject(snap, path))
    for (const nlohmann::json& c : (*o)["components"])
      if (c["type"] == type) return &c["fields"];
  return nullptr;
}

/// A copy of the object at `path` in one dump. A missing object fails the test (and reads
/// empty, so what follows fails too) instead of crashing it.
inline nlohmann::json ObjectOf(const nlohmann::json& snap, const std::string& path) {
  if (const nlohmann::json* o = DumpObject(snap, path)) return *o;
  ADD_FAILURE() << "no object " << path << " in the dump";
  return nlohmann::json::object();
}

/// A copy of the fields of the first component `type` on the object at `path`. A missing
/// record fails the test (and reads empty) instead of crashing it.
inline nlohmann::json FieldsOf(const nlohmann::json& snap, const std::string& path,
                               const std::string& type) {
  if (const nlohmann::json* f = DumpFields(snap, path, type)) return *f;
  ADD_FAILURE() << "no " << type << " on " << path << " in the dump";
  return nlohmann::json::object();
}

}  // namespace hush::test
