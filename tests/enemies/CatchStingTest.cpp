// Her catch seen from the player's eyes: her face rushes at the camera and trembles there in a
// flash, then goes back to her; the sting does not outlast the black.

#include <algorithm>

#include "GhostFixture.h"
#include "enemies/CatchSting.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace hush::test {
namespace {

TEST_F(GhostTest, HerFaceComesAtTheCameraInAFlashWhenSheCatches) {
  LoadAndBake({LevelJson(20), PlayerAt(Vec3(0, 1, 1.2f)), GhostJson(Vec3(0, 0, 0))});
  Ghost* g = ghost();
  CatchSting* sting = w.Get<CatchSting>("/Ghost");
  ASSERT_NE(sting, nullptr);
  GameObject* head = w.Find("/Ghost/Head");
  GameObject* flash = w.Find("/Ghost/Head/Flash");
  ASSERT_NE(head, nullptr);
  ASSERT_NE(flash, nullptr);
  const Vec3 rest = head->transform().localPosition();
  EXPECT_FALSE(flash->activeSelf());

  g->UpdateMode(2);
  w.Frames(20);
  ASSERT_TRUE(g->seesPlayer());
  g->attackDistance = g->playerDistance() + 0.5f;
  g->alive = true;
  w.Frames(1);
  ASSERT_TRUE(log.Has("Slendr:Attack"));
  EXPECT_TRUE(sting->stinging());
  EXPECT_TRUE(flash->activeSelf());

  // After the rush and the flash: right in front of the eye, facing it; the flash is out.
  w.Seconds(std::max(sting->approach, sting->flashTime) + 0.05f);
  const Camera* cam = w->System<RenderSystem>().mainCamera();
  ASSERT_NE(cam, nullptr);
  const Vec3 eye = cam->transform().position();
  const Vec3 toFace = head->transform().position() - eye;
  EXPECT_LT(glm::length(toFace), sting->distance + 0.05f);
  EXPECT_GT(glm::dot(glm::normalize(toFace), cam->transform().forward()), 0.95f);
  EXPECT_LT(glm::dot(head->transform().forward(), cam->transform().forward()), -0.9f);
  EXPECT_FALSE(flash->activeSelf());

  // Past the hold the head is hers again.
  w.Seconds(sting->approach + sting->hold);
  EXPECT_FALSE(sting->stinging());
  EXPECT_NEAR(glm::distance(head->transform().localPosition(), rest), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace hush::test
