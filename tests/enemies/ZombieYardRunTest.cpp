// ZombieYard played by the real runner from tests/enemies/ZombieYard.input.jsonl: the crate
// is pushed into the gap, the gun taken from the table, the zombies alarmed; they open the door,
// strike, and the player shoots back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RunnerDump.h"

namespace hush::test {
namespace {

using nlohmann::json;

TEST(ZombieYardRun, TheGunTheZombiesTheDoorAndTheCrateFromTheRunner) {
  std::vector<double> times;
  for (double t = 1.5; t < 24.0; t += 0.5) times.push_back(t);
  const RunnerResult r = RunScene(
      "ZombieYard", std::string(HUSH_ENEMIES_TESTS) + "/ZombieYard.input.jsonl", 24.0, times);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), times.size()) << r.out;

  bool crateFell = false, crateBack = false, gunShown = false, doorOpened = false;
  bool struck = false, killed = false;
  int cartridges = 16;
  for (const json& d : r.dumps) {
    SCOPED_TRACE(d["time"].get<double>());
    if (d["activeScene"] != "ZombieYard") break;  // the zombies won in the end
    const json* crate = DumpObject(d, "/Objects/Crate");
    ASSERT_NE(crate, nullptr);
    const double x = (*crate)["position"][0], y = (*crate)["position"][1];
    crateFell = crateFell || y < -0.3;  // into the gap (it rests at 0.25)
    // Back where the scene put it, at (-2, 0.25, 2): over the gap there is no floor.
    crateBack = crateBack || (crateFell && std::abs(x + 2) < 0.3 && std::abs(y - 0.25) < 0.1);

    const json* text = DumpFields(d, "/HUD/AmmoText", "Text");
    ASSERT_NE(text, nullptr);
    const std::string ammo = (*text)["text"];
    if (DumpObject(d, "/Player/Body/Head/Eyes/Camera/ItemTray/Gun") &&
        ObjectOf(d, "/HUD/AmmoText")["active"]) {
      if (!gunShown) EXPECT_EQ(ammo, "8/8") << "the gun shows its cartridges once it is taken";
      gunShown = true;
      const size_t slash = ammo.find('/');
      cartridges = std::stoi(ammo.substr(0, slash)) + std::stoi(ammo.substr(slash + 1));
    }
    // The player never acts on the door: who opens it is a zombie.
    doorOpened = doorOpened || FieldsOf(d, "/Door", "objDoor")["doorStatus"] != 0;
    struck = struck || FieldsOf(d, "/Player", "Player")["HP"] < 4;
    for (const char* z : {"/Objects/Zombie1", "/Objects/Zombie2", "/Objects/Zombie3"}) {
      const json* e = DumpFields(d, z, "Enemy");
      killed = killed || (e && !(*e)["alive"].get<bool>());
    }
  }
  EXPECT_TRUE(crateFell && crateBack) << "the crate falls into the gap and comes back";
  EXPECT_TRUE(gunShown);
  EXPECT_TRUE(doorOpened);
  EXPECT_TRUE(struck) << "a zombie lowered Player.HP";
  EXPECT_TRUE(killed) << "a zombie was shot dead";
  EXPECT_LE(cartridges, 16 - 3) << "its three hits spent three cartridges";
}

}  // namespace
}  // namespace hush::test
