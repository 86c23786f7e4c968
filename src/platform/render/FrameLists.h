#pragma once
// What one frame draws, gathered on the CPU by the RenderSystem and executed by the
// RenderDevice: per camera view the visible meshes (with their picked lights), the sprites and
// the world-space canvases, plus the scene's environment and post-processing state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/LightSelector.h"

namespace hush {

struct MeshData;
struct Material;

struct DrawItem {
  const MeshData* mesh = nullptr;
  const Material* material = nullptr;
  Mat4 model{1.0f};
  int lights[kMaxLightsPerObject] = {};
  int lightCount = 0;
  int lightmapIndex = -1;
  Vec4 lightmapScaleOffset{1, 1, 0, 0};
  /// Distance from the camera (back-to-front order of blended items).
  float distance = 0;
  bool castShadows = true;
  /// Lost in the fog: not drawn, but still casts the torch's shadow.
  bool fogHidden = false;
};

struct SpriteItem {
  Mat4 model{1.0f};
  Color color{1, 1, 1, 1};
  std::string_view sprite;
  float distance = 0;
  int sortingOrder = 0;
};

/// One camera's (or one eye's) drawing.
struct ViewSetup {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 position{0, 0, 0};
  /// Pixel rectangle in the scene target: x, y, width, height.
  int viewport[4] = {0, 0, 1, 1};
  int clearFlags = 2;
  Color background{0, 0, 0, 1};
  uint32_t cullingMask = ~0u;
  /// Ranges into the frame's item lists.
  int firstOpaque = 0, opaqueCount = 0;
  int firstBlended = 0, blendedCount = 0;
  int firstSprite = 0, spriteCount = 0;
};

struct Environment {
  Vec3 ambient{0.03f, 0.03f, 0.035f};
  bool fog = false;
  Vec3 fogColor{0, 0, 0};
  int fogMode = 3;
  float fogDensity = 0.08f, fogStart = 2, fogEnd = 25;
  const std::vector<std::string>* lightmaps = nullptr;
};

struct PostSettings {
  bool any = false;
  bool bloom = false, blur = false, chromaticAberration = false, colorGrading = false,
       toneMapping = false, vignette = false;
  float blurRadius = 0, vignettePower = 0, bloomThreshold = 1, bloomIntensity = 0, chromatic = 0;
  float exposure = 0, contrast = 1, saturation = 1;
  Vec3 colorFilter{1, 1, 1};
  bool crt = false;
  float crtDistortion = 0, crtScanlines = 0, crtNoise = 0, crtBleed = 0;
  float time = 0;
  /// The player's brightness: the final picture's gamma (1 unchanged; above 1 lifts the dark
  /// tones while black stays black).
  float brightness = 1;
};

struct FrameLists {
  std::vector<LightInfo> lights;
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> blended;
  std::vector<SpriteItem> sprites;
  std::vector<ViewSetup> views;
  /// The quad sprites are drawn with.
  const MeshData* quadMesh = nullptr;
  /// Index into `lights` of the torch that casts shadows this frame, -1 for none.
  int shadowLight = -1;
  void Clear() {
    lights.clear();
    opaque.clear();
    blended.clear();
    sprites.clear();
    views.clear();
    shadowLight = -1;
  }
};

}  // namespace hush
