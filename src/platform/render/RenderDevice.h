#pragma once
// The OpenGL side of the renderer: shaders, GPU meshes and textures, render targets, and the
// passes of one frame (torch shadow, camera views, post-processing, CRT, canvas overlay).
// Needs a current GL 3.3 context for its whole life.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/ForwardShaderCache.h"
#include "platform/render/FrameLists.h"
#include "platform/render/GlHandle.h"
#include "platform/render/PostShaderCache.h"
#include "platform/render/QualityPreset.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiDrawList.h"

namespace hush {

struct Image;
struct MeshData;

class RenderDevice {
 public:
  explicit RenderDevice(std::string contentDir);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  /// Compiles the shaders; false with `error` when one fails.
  bool Init(std::string& error);

  /// Everything one frame needs.
  struct FrameInput {
    const FrameLists* lists = nullptr;
    const Environment* env = nullptr;
    const PostSettings* post = nullptr;
    const UiDrawList* ui = nullptr;
    const QualityPreset* quality = nullptr;
    /// Scene resolution (after the preset's scale) and screen resolution, pixels.
    int renderWidth = 1, renderHeight = 1;
    int screenWidth = 1, screenHeight = 1;
  };
  /// Draws the frame into the present target; returns the draw calls issued (meshes,
  /// sprites, canvas batches; the depth pre-pass and full-screen passes excluded).
  int RenderFrame(const FrameInput& in);
  /// Depth-only draws of the last frame's pre-pass (one per opaque mesh drawn).
  int prepassDraws() const { return prepassDraws_; }
  /// Opaque meshes lay down depth first, so the colour pass shades each pixel once. Off by
  /// default: in the dark level the second geometry pass costs more than the overdraw it saves.
  void SetDepthPrepass(bool on) { prepass_ = on; }
  /// The last frame was drawn straight into the present target (no post-processing effect
  /// on, no CRT, no scaling, every pixel cleared by a camera), skipping the scene target and
  /// its copy.
  bool drewDirect() const { return lastDirect_; }
  /// Copies the present target to the window's framebuffer (w x h pixels).
  void BlitToWindow(int width, int height);
  /// Copies the present target, scaled, into the GL texture `texture` (w x h pixels, level 0),
  /// e.g. a VR compositor's swapchain image; false when there is no frame or the texture
  /// cannot be drawn into.
  bool BlitToTexture(unsigned texture, int width, int height);
  /// Waits for every GL command sent so far.
  void Finish() const;
  /// The present target, rows from the top.
  bool ReadPresent(Image& out) const;

  TextureCache& textures() { return textures_; }

 private:
  struct GpuMesh {
    GlHandle vao, vbo, ibo;
    int indexCount = 0;
    size_t vertexCount = 0;
    Vec3 firstPosition{0};
    int64_t lastUsed = 0;
  };
  struct Target {
    GlHandle fbo, color, depth;
    int width = 0, height = 0, samples = 1;
  };

  const GpuMesh* Mesh(const MeshData* m);
  void EnsureTargets(const FrameInput& in);
  static void MakeTarget(Target& t, int w, int h, unsigned colorFormat, bool depth, int samples);
  // A light in the shader's branch-free form (see forward.frag).
  struct PackedLight {
    Vec4 position, direction, color;
    Vec2 cone;
  };
  // Per-view uniforms, uploaded to each variant the first time the view binds it.
  struct ViewUniforms {
    Mat4 viewProj{1.0f}, shadowMatrix{1.0f};
    Vec3 ambient{0}, cameraPos{0}, fogColor{0}, fogParams{0};
    float shadowTexel = 1;
    int fogMode = 0;
  };

  void ShadowPass(const FrameLists& f, const QualityPreset& q, Mat4& lightViewProj);
  int DrawView(const FrameLists& f, const ViewSetup& v, const Environment& env,
               const UiDrawList& ui, bool shadows, const Mat4& shadowMatrix);
  void DepthPrepass(const FrameLists& f, const ViewSetup& v, const Environment& env, bool shadows);
  // The variant an item needs; writes its lights into `order` (torch first).
  ForwardKey KeyFor(const hush::DrawItem& item, const FrameLists& f, const Environment& env,
                    bool shadows, int* order) const;
  int DrawItem(const hush::DrawItem& item, const FrameLists& f, const Environment& env,
               bool shadows);
  ForwardShaderCache::Variant* Bind(const ForwardKey& key);
  void PostProcess(const FrameInput& in);
  int DrawUi(const UiDrawList& ui, bool world, const Mat4& matrix, uint32_t cullingMask);
  void FullscreenPass(ShaderProgram& p);
  // The post-processing effects that change the picture (PostShaderCache bits); 0: none.
  static unsigned PostEffects(const PostSettings& p);
  static bool ViewsClearTarget(const std::vector<ViewSetup>& views, int width, int height);

  std::string contentDir_;
  TextureCache textures_;
  ForwardShaderCache forward_;
  PostShaderCache post_;
  ShaderProgram depth_, bright_, blur_, crt_, copy_, ui_, gamma_;
  int depthModel_ = -1, depthViewProj_ = -1;
  std::vector<PackedLight> packedLights_;
  ViewUniforms view_;
  uint64_t viewStamp_ = 0;
  const ShaderProgram* bound_ = nullptr;
  int boundLightmap_ = -2;
  bool prepass_ = false;
  int prepassDraws_ = 0;
  bool lastDirect_ = false;
  std::unordered_map<const MeshData*, GpuMesh> meshes_;
  GlHandle emptyVao_;
  GlHandle uiVao_, uiVbo_;
  std::vector<float> uiVertices_;
  Target msaa_, scene_, bloomA_, bloomB_, postTarget_, present_;
  Target shadowMap_;
  GlHandle copyFbo_;  // wraps a texture handed in by BlitToTexture
  int64_t frame_ = 0;
  bool hasFrame_ = false;
  // This frame's preset draws normal maps.
  bool normalMaps_ = false;
};

}  // namespace hush
