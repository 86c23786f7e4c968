// Items that can be taken catch the light within reach, and only while they lie unheld; their
// floating icons show what they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "InteractionWorld.h"
#include "interaction/InteractionIcon.h"
#include "interaction/InventoryMenu.h"
#include "interaction/ItemGlint.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace hush::test {
namespace {

std::string KeyAt(const std::string& name, float z) {
  return R"({"name": ")" + name + R"(", "template": "key", "position": [0.3, 1.2, )" +
         std::to_string(z) + "]}";
}

// The brightest emission (red channel) of the item's first renderer over two pulses.
float Brightest(InteractionWorld& w, const std::string& path) {
  const MeshRenderer* r = w.Find(path)->GetComponentInChildren<MeshRenderer>(true);
  float most = 0;
  for (int i = 0; i < 240; ++i) {
    w.Frames(1);
    most = std::max(most, r->material.emission.x);
  }
  return most;
}

TEST(ItemGlint, AKeyInReachGlintsAndOneAcrossTheRoomStaysPlain) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({KeyAt("Near", 1.0f), KeyAt("Far", 5.0f)}));
  EXPECT_GT(Brightest(w, "/Near"), 0.05f);
  EXPECT_TRUE(w.Get<ItemGlint>("/Near")->glinting());
  EXPECT_FLOAT_EQ(Brightest(w, "/Far"), 0.0f);
  EXPECT_FALSE(w.Get<ItemGlint>("/Far")->glinting());
}

TEST(ItemGlint, ATakenKeyStopsGlintingAndIsLiftedOnlyWhileTheTrayShows) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({KeyAt("Key", 1.0f)}));
  ASSERT_GT(Brightest(w, "/Key"), 0.05f);
  GameObject* key = w.Find("/Key");
  w.Get<objItemInventory>("/Key")->Action();
  w.Seconds(1.5f);
  ASSERT_NE(key->GetComponentInParent<Inventory>(true), nullptr) << "the key is on the belt";
  const MeshRenderer* r = key->GetComponentInChildren<MeshRenderer>(true);
  float most = 0;
  for (int i = 0; i < 240; ++i) {
    w.Frames(1);
    most = std::max(most, r->material.emission.x);
  }
  EXPECT_FLOAT_EQ(most, 0.0f);
  EXPECT_FALSE(key->GetComponent<ItemGlint>()->glinting());
  // The tray opens: the key is lifted out of the dark, steadily; it closes: plain again.
  InventoryMenu* menu = w.Find("/Player")->GetComponentInChildren<InventoryMenu>(true);
  ASSERT_NE(menu, nullptr);
  InputSystem& in = w.engine().System<InputSystem>();
  in.InjectAxis("Mouse Y", -21.0f);  // 42 degrees down, where the belt shows
  w.Frames(1);
  in.InjectAxis("Mouse Y", 0.0f);
  w.Frames(2);
  ASSERT_TRUE(menu->fadeIN_) << "the tray shows";
  const float lifted = r->material.emission.x;
  EXPECT_GT(lifted, 0.1f);
  w.Frames(30);
  EXPECT_FLOAT_EQ(r->material.emission.x, lifted);
  in.InjectAxis("Mouse Y", 21.0f);  // looking ahead again
  w.Frames(1);
  in.InjectAxis("Mouse Y", 0.0f);
  w.Frames(2);
  ASSERT_FALSE(menu->fadeIN_);
  EXPECT_FLOAT_EQ(r->material.emission.x, 0.0f);
}

// The floating icon over a key is the key's own picture, not the template's plain disc.
TEST(ItemIcon, TheKeysFloatingIconShowsAKey) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({KeyAt("Key", 1.0f)}));
  std::vector<std::string> sprites;
  for (InteractionIcon* icon : w.engine().FindObjectsOfType<InteractionIcon>(true))
    if (auto* s = icon->gameObject().GetComponentInChildren<SpriteRenderer>(true))
      sprites.push_back(s->sprite);
  EXPECT_EQ(sprites, std::vector<std::string>{"generated:icon_key"});
}

}  // namespace
}  // namespace hush::test
