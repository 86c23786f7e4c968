#pragma once
// The forward renderer as an engine facility (order 900, draws in OnRender). It keeps the
// scene's cameras, lights, renderers and settings as they switch on and off, gathers what
// each camera sees, and, when a window is attached, draws it with OpenGL: lights per object,
// fog, sprites, canvases, quality presets, post-processing, the CRT effect, stereo and
// screenshots. Without a window it still counts what it would draw (the dump's summary).

#include <memory>
#include <string>
#include <vector>

#include "platform/render/FrameLists.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Object.h"

namespace hush {

class Camera;
class Light;
class MeshRenderer;
class SpriteRenderer;
class RenderSettings;
class PostProcessVolume;
class RenderDevice;
class Window;
struct Image;

/// One eye of a headset: where it sits in the main camera's local space (metres; x right, y up,
/// z forward) and its field of view as four angles from the view axis in radians (left and
/// down negative), as a VR runtime reports them.
struct StereoEye {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  float angleLeft = -0.8f, angleRight = 0.8f, angleUp = 0.8f, angleDown = -0.8f;
};

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  int order() const override { return 900; }
  void OnRender() override;
  void Summarize(nlohmann::json& summary) const override;

  // --- Device ---
  /// Draws into `window` from now on (loads shaders from content/shaders); the display's
  /// resolution becomes the window's size, so attach before the first scene loads. The
  /// window's mode and size stay the player's: a resolution the game asks for is the share of
  /// the window the picture is rendered at. False with `error` when the GL resources cannot be
  /// made; the renderer then stays windowless.
  bool AttachWindow(std::unique_ptr<Window> window, std::string& error);
  /// Opens an offscreen window of w x h pixels (SDL's offscreen driver) and attaches it;
  /// the display resolution becomes w x h.
  bool OpenOffscreen(int width, int height, std::string& error);
  bool hasDevice() const { return device_ != nullptr; }
  Window* window() const { return window_.get(); }
  /// Shows the last frame in the window (no-op offscreen).
  void Present();
  /// Writes the last frame as PNG; false when nothing was rendered or writing fails.
  bool Screenshot(const std::string& pngPath);
  /// Blocks until the GPU has finished every command sent (benchmarks time whole frames).
  void WaitForGpu() const;
  /// The last frame, rows from the top; false without a device or frame.
  bool ReadPixels(Image& out) const;

  // --- Figures ---
  /// Draw calls of the last rendered frame (meshes, sprites, canvas batches, passes excluded).
  int drawCalls() const { return drawCalls_; }
  /// Depth-only draws of the last frame's pre-pass (one per opaque mesh drawn).
  int prepassDraws() const;
  /// Opaque meshes lay down depth before they are shaded, so each pixel is shaded once (for
  /// scenes with much overdraw). Off by default: opaque meshes go near to far in one pass.
  void SetDepthPrepass(bool on);
  /// Mesh and sprite draws the main camera's view needs now (no GL needed).
  int CountDrawCalls();

  // --- Stereo (VR runtimes) ---
  /// Draws the main camera twice, side by side, with the eyes `eyeSeparation` world units
  /// apart; off draws one view.
  void SetStereo(bool sideBySide, float eyeSeparation = 0.064f);
  bool stereo() const { return stereo_; }
  /// While stereo is on, draws each half from the headset's own eye (pose and field of view)
  /// instead of the separation and the camera's field of view; null goes back to those.
  void SetStereoEyes(const StereoEye* leftAndRight);
  /// Copies the last frame (both eyes side by side) into the GL texture `texture` of w x h
  /// pixels, for a VR compositor; false without a device or frame.
  bool CopyFrameToTexture(unsigned texture, int width, int height);

  // --- Picture ---
  /// The player's brightness, a gamma curve on the finished picture (canvas included):
  /// 1 leaves it unchanged, higher lifts the dark tones; black stays black. Limit: 0.5..3.
  void SetBrightness(float gamma);
  float brightness() const { return brightness_; }
  /// Lights change their shown colour in steps no faster than Light::kFlashStep (the player's
  /// reduce-flashing option).
  void SetReduceFlashing(bool on) { reduceFlashing_ = on; }
  bool reduceFlashing() const { return reduceFlashing_; }

  // --- Canvas support ---
  /// Quads to draw this frame (filled by the canvas before the render phase).
  UiDrawList& uiDrawList() { return ui_; }
  /// Textures the canvas refills (rendered text); 0 without a device.
  int CreateDynamicTexture();
  void UpdateDynamicTexture(int id, const Image& img);
  void ReleaseDynamicTexture(int id);

  /// The enabled camera on an active object tagged "MainCamera", or null.
  Camera* mainCamera() const;

  // --- Registration (components call these as they switch on and off) ---
  void Register(Camera* c);
  void Unregister(Camera* c);
  void Register(Light* l);
  void Unregister(Light* l);
  void Register(MeshRenderer* r);
  void Unregister(MeshRenderer* r);
  void Register(SpriteRenderer* s);
  void Unregister(SpriteRenderer* s);
  void Register(RenderSettings* s);
  void Unregister(RenderSettings* s);
  void Register(PostProcessVolume* v);
  void Unregister(PostProcessVolume* v);

  /// Renderers switched on now (for tools and tests).
  const std::vector<Ref<MeshRenderer>>& meshRenderers() const { return renderers_; }
  /// The frame's gathered lists (after OnRender or CountDrawCalls).
  const FrameLists& frame() const { return frame_; }

 private:
  void Gather(bool mainOnly);
  void GatherView(Camera& cam, const Mat4& view, const Mat4& proj, const int viewport[4],
                  int renderW, int renderH);
  void GatherLights();
  void FillEnvironment(Environment& env) const;
  void FillPost(PostSettings& post) const;
  void SyncDisplay(int& renderW, int& renderH, int& screenW, int& screenH);

  std::unique_ptr<Window> window_;  // declared first: the GL context outlives the device
  std::unique_ptr<RenderDevice> device_;
  std::vector<Ref<Camera>> cameras_;
  bool reduceFlashing_ = false;
  std::vector<Ref<Light>> lights_;
  std::vector<Ref<MeshRenderer>> renderers_;
  std::vector<Ref<SpriteRenderer>> sprites_;
  std::vector<Ref<RenderSettings>> settings_;
  std::vector<Ref<PostProcessVolume>> volumes_;
  std::vector<Camera*> sortedCameras_;
  FrameLists frame_;
  Environment env_;
  PostSettings post_;
  UiDrawList ui_;
  int drawCalls_ = 0;
  int lastW_ = 0, lastH_ = 0;  // the window's drawable size at the last frame
  bool stereo_ = false;
  bool prepass_ = false;
  float eyeSeparation_ = 0.064f;
  bool headsetEyes_ = false;
  StereoEye eyes_[2];
  float brightness_ = 1.0f;
  bool rendered_ = false;
};

}  // namespace hush
