// Runs the real `hush` binary, as a level author or CI does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status;
  std::string out;  // stdout and stderr
};

fs::path Temp() {
  static const fs::path dir = [] {
    fs::path d = fs::path(::testing::TempDir()) / ("hush-runner-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

RunResult Hush(const std::string& args) {
  const char* build = std::getenv("HUSH_BUILD_DIR");
  const std::string exe = std::string(build ? build : ".") + "/hush";
  const fs::path out = Temp() / "out.txt";
  const std::string cmd = exe + " " + args + " --data-dir " + (Temp() / "data").string() + " > " +
                          out.string() + " 2>&1";
  const int raw = std::system(cmd.c_str());
  std::ifstream in(out);
  std::stringstream ss;
  ss << in.rdbuf();
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ss.str()};
}

fs::path Write(const std::string& name, const std::string& text) {
  const fs::path p = Temp() / name;
  std::ofstream(p) << text;
  return p;
}

TEST(Runner, ExitStatusTable) {
  const fs::path good = Write("good.json", R"({"scene": "Good", "objects": [{"name": "A"}]})");
  const fs::path bad = Write("bad.json", R"({"scene": "Bad", "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  const fs::path input = Write("bad-input.jsonl", "{\"t\": 1}\n");
  struct Case {
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"--headless --scene-file " + good.string() + " --frames 3", 0, "3 frames"},
      {"--help", 0, "Usage"},
      {"--headless --scene-file " + good.string() + " --frames -1", 2, "--frames"},
      {"--headless --scene-file " + good.string() + " --bogus", 2, "--bogus"},
      {"--headless", 2, "--headless"},
      {"--headless --scene-file " + good.string() + " --log-level loud", 2, "--log-level"},
      {"--headless --scene-file " + good.string() + " --screenshot nope", 2, "--screenshot"},
      {"--headless --scene-file " + good.string() + " --input " + input.string(), 2, "line 1"},
      {"--headless --scene-file " + bad.string(), 3, "bad.json: object /A: unknown component type \"Nope\""},
      {"--headless --scene-file " + (Temp() / "missing.json").string(), 3, "missing.json"},
      {"--headless --scene ../etc/passwd", 3, "not a scene name"},
  };
  for (const Case& c : cases) {
    const RunResult r = Hush(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
}

TEST(Runner, DumpsStateCallsMethodsAndStopsAtALogLine) {
  const fs::path scene = Write("timed.json", R"({"scene": "Timed", "objects": [
    {"name": "Clock", "components": [{"type": "TimedEvent", "delay": 100}]},
    {"name": "Lamp", "position": [1, 2, 3], "euler": [0, 90, 0],
     "components": [{"type": "TimedEvent", "delay": 0.5,
       "onTime": [{"target": {"ref": "/Lamp"}, "call": "GameObject.SetActive", "args": [false]}]}]}]})");
  const fs::path input = Write("calls.jsonl",
                               "{\"t\": 0.2, \"call\": \"/Clock\", \"method\": \"TimedEvent.Fire\"}\n"
                               "{\"t\": 0.3, \"call\": \"/Nowhere\", \"method\": \"TimedEvent.Fire\"}\n");
  const fs::path dump = Temp() / "dump.json";
  const RunResult r = Hush("--headless --scene-file " + scene.string() + " --seconds 1 --input " + input.string() +
                     " --dump " + dump.string() + " --dump-at 0.25 --dump-at 1");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("object \"/Nowhere\" does not exist"), std::string::npos) << r.out;
  std::ifstream in(dump);
  const nlohmann::json d = nlohmann::json::parse(in);
  ASSERT_TRUE(d.is_array());
  ASSERT_EQ(d.size(), 2u);
  const auto& first = d[0];
  EXPECT_EQ(first["activeScene"], "Timed");
  const auto& clock = first["objects"][0];
  EXPECT_EQ(clock["path"], "/Clock");
  EXPECT_EQ(clock["components"][0]["type"], "TimedEvent");
  EXPECT_EQ(clock["components"][0]["fields"]["fired"], 1);
  const auto& lamp = d[1]["objects"][1];
  EXPECT_EQ(lamp["active"], false);
  EXPECT_NEAR(lamp["euler"][1].get<double>(), 90, 1e-3);
  EXPECT_NEAR(lamp["position"][2].get<double>(), 3, 1e-5);

  const RunResult stop = Hush("--headless --scene-file " + scene.string() + " --seconds 10 --until-log \"Scene loaded\"");
  EXPECT_EQ(stop.status, 0);
  EXPECT_NE(stop.out.find("1 frames"), std::string::npos) << stop.out;
}

}  // namespace
