#include <gtest/gtest.h>

#include <cmath>

#include "TestWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/LightSelector.h"
#include "platform/render/RegisterRender.h"
#include "platform/scene/DisplaySettings.h"

namespace hush::test {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(CameraTest, ViewportRaysAndProjectionAgree) {
  TestWorld world;
  RegisterRenderTypes(world->types());
  world->System<DisplaySettings>().SetResolution(1600, 900, false);
  GameObject* o = world->CreateObject("Cam");
  o->transform().SetPosition(Vec3(1, 2, 3));
  o->transform().SetEulerAngles(Vec3(20, 45, 0));
  Camera* cam = o->AddComponent<Camera>();

  // The focus ray: through the centre, along the camera's forward axis.
  const ViewRay centre = cam->ViewportPointToRay(Vec3(0.5f, 0.5f, 0));
  ExpectNear(centre.direction, o->transform().forward());
  // A world point seen through a viewport point projects back onto it.
  for (const Vec3 vp : {Vec3(0.1f, 0.2f, 4), Vec3(0.9f, 0.7f, 10), Vec3(0.5f, 0.5f, 1)}) {
    const Vec3 world = cam->ViewportToWorldPoint(vp);
    ExpectNear(cam->WorldToViewportPoint(world), vp, 1e-3f);
  }
  EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-5f);
  EXPECT_EQ(cam->pixelWidth(), 1600);
  // Screen points are pixels of the camera's rect.
  cam->rect = Vec4(0.5f, 0, 0.5f, 1);
  const Vec3 s = cam->WorldToScreenPoint(cam->ViewportToWorldPoint(Vec3(0.5f, 0.5f, 5)));
  EXPECT_NEAR(s.x, 1200, 0.1f);
  EXPECT_NEAR(s.y, 450, 0.1f);
  cam->SetAspect(1.0f);
  EXPECT_EQ(cam->aspect(), 1.0f);
  cam->ResetAspect();
  EXPECT_NEAR(cam->aspect(), 800.0f / 900.0f, 1e-5f);
}

TEST(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  TestWorld world;
  RegisterRenderTypes(world->types());
  GameObject* other = world->CreateObject("Other");
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(world.engine()), nullptr);
  GameObject* o = world->CreateObject("Main");
  o->SetTag("MainCamera");
  Camera* cam = o->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(world.engine()), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(world.engine()), nullptr);
}

TEST(LightSelectorTest, PicksDirectionalThenNearestInReach) {
  std::vector<LightInfo> lights(5);
  lights[0].position = Vec3(20, 0, 0);  // out of reach
  lights[1].position = Vec3(3, 0, 0);
  lights[2].position = Vec3(1, 0, 0);
  lights[3].type = 2;  // directional
  lights[4].position = Vec3(0, 6, 0);
  for (auto& l : lights) l.range = 8;
  const Bounds box{Vec3(0), Vec3(0.5f)};
  int out[kMaxLightsPerObject];
  struct Case {
    int max;
    std::vector<int> want;
  };
  for (const Case& c : {Case{8, {3, 2, 1, 4}}, Case{2, {3, 2}}, Case{1, {3}}, Case{0, {}}}) {
    const int n = SelectLights(lights, box, c.max, out);
    EXPECT_EQ(std::vector<int>(out, out + n), c.want) << "max " << c.max;
  }
  // A light whose reach only touches the box's corner still counts.
  std::vector<LightInfo> edge(1);
  edge[0].position = Vec3(8.4f, 0, 0);
  edge[0].range = 8;
  EXPECT_EQ(SelectLights(edge, box, 4, out), 1);
}

TEST(LightSelectorTest, BlackLightsTakeNoSlot) {
  // Lamps switched off by their colour, of every type, beside one lit bulb.
  std::vector<LightInfo> lights(4);
  lights[0].color = Vec3(0);
  lights[1].color = Vec3(0);
  lights[1].type = 2;
  lights[2].color = Vec3(0);
  lights[2].type = 1;
  lights[2].cosOuter = -1;
  lights[3].color = Vec3(0.2f, 0, 0);
  for (auto& l : lights) l.range = 8;
  int out[kMaxLightsPerObject];
  const int n = SelectLights(lights, Bounds{Vec3(0, 0, 1), Vec3(0.5f)}, 4, out);
  EXPECT_EQ(std::vector<int>(out, out + n), std::vector<int>{3});
}

TEST(LightSelectorTest, SpotLightsOnlyLightBoxesTheirConeReaches) {
  // A 40 degree spot at the origin shining along +z, range 10; a box of half size 0.5.
  LightInfo spot;
  spot.type = 1;
  spot.range = 10;
  spot.direction = Vec3(0, 0, 1);
  spot.cosOuter = std::cos(glm::radians(20.0f));
  const std::vector<LightInfo> lights{spot};
  struct Case {
    Vec3 center;
    bool lit;
  };
  for (const Case& c : {Case{{0, 0, 5}, true},        // on the axis
                        Case{{1.9f, 0, 5}, true},     // its corner pokes into the cone
                        Case{{4, 0, 5}, false},       // beside the cone
                        Case{{0, 0, -2}, false},      // behind the light
                        Case{{0, 0.4f, 0.2f}, true},  // around the light itself
                        Case{{0, 0, 10.4f}, true}}) {
    int out[kMaxLightsPerObject];
    EXPECT_EQ(SelectLights(lights, Bounds{c.center, Vec3(0.5f)}, 4, out), c.lit ? 1 : 0)
        << c.center.x << " " << c.center.y << " " << c.center.z;
  }
}

}  // namespace
}  // namespace hush::test
