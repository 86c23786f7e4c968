/*
 * Collects, once per frame, what the scene's cameras see and passes the result to the GL device.
 * Components enter and leave the reference lists through Register and Unregister; Gather turns
 * those lists into the lights, draw items, sprites and views of frame_, together with env_ and
 * post_. OnRender runs the steps in a fixed order: advance the lights, sync the display size,
 * gather, draw, copy to the window, clear the canvas quads. CountDrawCalls and Summarize reuse the
 * same gathering without a device, so they overwrite frame_, env_ and post_ with the main camera's
 * figures.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/mesh/MeshData.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/render/CRTEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/FogCulling.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/QualityPreset.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/Engine.h"

namespace hush {

namespace {

// The linear search keeps an item in the list once, so registering it twice has no further effect.
template <typename T>
void Add(std::vector<Ref<T>>& list, T* item) {
  for (const Ref<T>& r : list) {
    if (r.get() == item) return;
  }
  list.emplace_back(item);
}

// Also sweeps out references that have gone null. The hole is filled with the last element, so
// order is not kept: removing B from A B C D leaves A D C. Lookups that take the first match, such
// as mainCamera and FillEnvironment, may therefore pick another candidate after a removal.
template <typename T>
void Remove(std::vector<Ref<T>>& list, T* item) {
  // Going from the back means the element moved into the hole has already been checked.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].get() == item || !list[i]) {
      list[i] = std::move(list.back());
      list.pop_back();
    }
  }
}

// The six planes of a view-projection matrix, normals pointing inwards.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    // glm stores columns, so the transpose makes t[i] the i-th row of the matrix. The clip rule -w
    // <= x then reads dot(t[3] + t[0], point) >= 0, and the other five planes follow in the same
    // way.
    const Mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  bool Visible(const Bounds& b) const {
    for (const Vec4& p : planes) {
      const Vec3 n(p);
      // The box's reach along the plane normal. With n = (1,0,0) and extents (2,1,1) it is 2: a
      // centre 3 behind the plane is culled, one 1 behind is kept. The planes need no normalising,
      // since both sides of the test scale alike. A box near a corner of the frustum can pass
      // although it is outside.
      const float r = glm::dot(glm::abs(n), b.extents);
      if (glm::dot(n, b.center) + p.w < -r) return false;
    }
    return true;
  }
};

}  // namespace

RenderSystem::RenderSystem(Engine& engine) : EngineSystem(engine) {}

RenderSystem::~RenderSystem() {
  // GL objects go while the context (owned by the window) still exists.
  device_.reset();
  window_.reset();
}

// The device is built in a local first, so when Init fails the members keep what they held and the
// window passed in is destroyed on return.
bool RenderSystem::AttachWindow(std::unique_ptr<Window> window, std::string& error) {
  auto device = std::make_unique<RenderDevice>(engine().config().contentDir);
  if (!device->Init(error)) return false;
  // SetDepthPrepass may have been called before there was a device; the remembered choice is
  // applied here.
  device->SetDepthPrepass(prepass_);
  window_ = std::move(window);
  device_ = std::move(device);
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  DisplaySettings& d = engine().System<DisplaySettings>();
  d.SetNativeSize(w, h);
  d.SetResolution(w, h, window_->fullscreen());
  // Recording the size now keeps SyncDisplay from taking the first frame for a resize.
  lastW_ = w;
  lastH_ = h;
  return true;
}

bool RenderSystem::OpenOffscreen(int width, int height, std::string& error) {
  WindowOptions o;
  o.width = std::max(1, width);
  o.height = std::max(1, height);
  o.offscreen = true;
  auto w = Window::Open(o, error);
  if (!w) return false;
  return AttachWindow(std::move(w), error);
}

void RenderSystem::Present() {
  if (window_) window_->Swap();
}

// A device alone is not enough: rendered_ turns true after the first RenderFrame, and until then
// there is no picture to read.
bool RenderSystem::ReadPixels(Image& out) const {
  return device_ && rendered_ && device_->ReadPresent(out);
}

bool RenderSystem::Screenshot(const std::string& pngPath) {
  Image img;
  if (!ReadPixels(img)) return false;
  return WritePng(pngPath, img);
}

void RenderSystem::WaitForGpu() const {
  if (device_) device_->Finish();
}

int RenderSystem::prepassDraws() const {
  return device_ ? device_->prepassDraws() : 0;
}

void RenderSystem::SetDepthPrepass(bool on) {
  // Kept even without a device, so that AttachWindow can hand it on.
  prepass_ = on;
  if (device_) device_->SetDepthPrepass(on);
}

void RenderSystem::SetStereo(bool sideBySide, float eyeSeparation) {
  stereo_ = sideBySide;
  eyeSeparation_ = eyeSeparation;
}

// Reads two eyes, left first, and copies them, so the caller's array need not outlive the call. A
// headset whose pose changes must call this again for each new pose. Has no effect on the picture
// while stereo_ is off.
void RenderSystem::SetStereoEyes(const StereoEye* leftAndRight) {
  headsetEyes_ = leftAndRight != nullptr;
  if (headsetEyes_) std::copy(leftAndRight, leftAndRight + 2, eyes_);
}

bool RenderSystem::CopyFrameToTexture(unsigned texture, int width, int height) {
  return device_ && rendered_ && device_->BlitToTexture(texture, width, height);
}

int RenderSystem::CreateDynamicTexture() {
  return device_ ? device_->textures().CreateDynamic() : 0;
}
void RenderSystem::UpdateDynamicTexture(int id, const Image& img) {
  if (device_) device_->textures().UpdateDynamic(id, img);
}
void RenderSystem::ReleaseDynamicTexture(int id) {
  if (device_) device_->textures().ReleaseDynamic(id);
}

Camera* RenderSystem::mainCamera() const {
  // With several matching cameras the first in the list wins.
  for (const Ref<Camera>& r : cameras_) {
    Camera* c = r.get();
    if (c && c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

void RenderSystem::Register(Camera* c) {
  Add(cameras_, c);
}
void RenderSystem::Unregister(Camera* c) {
  Remove(cameras_, c);
}
void RenderSystem::Register(Light* l) {
  Add(lights_, l);
}
void RenderSystem::Unregister(Light* l) {
  Remove(lights_, l);
}
void RenderSystem::Register(MeshRenderer* r) {
  Add(renderers_, r);
}
void RenderSystem::Unregister(MeshRenderer* r) {
  Remove(renderers_, r);
}
void RenderSystem::Register(SpriteRenderer* s) {
  Add(sprites_, s);
}
void RenderSystem::Unregister(SpriteRenderer* s) {
  Remove(sprites_, s);
}
void RenderSystem::Register(RenderSettings* s) {
  Add(settings_, s);
}
void RenderSystem::Unregister(RenderSettings* s) {
  Remove(settings_, s);
}
void RenderSystem::Register(PostProcessVolume* v) {
  Add(volumes_, v);
}
void RenderSystem::Unregister(PostProcessVolume* v) {
  Remove(volumes_, v);
}

// Has to run before GatherView: draw items refer to lights by their index in frame_.lights.
void RenderSystem::GatherLights() {
  for (const Ref<Light>& r : lights_) {
    const Light* l = r.get();
    if (!l || !l->isActiveAndEnabled()) continue;
    // A light whose shown colour has no positive channel adds nothing, so it takes up no slot.
    if (std::max({l->shown().x, l->shown().y, l->shown().z}) <= 0) continue;
    LightInfo info;
    info.type = static_cast<int>(l->lightType);
    info.position = l->transform().position();
    info.direction = l->transform().forward();
    info.color = l->shown();
    info.range = std::max(l->range, 1e-3f);
    // spotAngle is the full cone, so it is halved. For 60 degrees the outer edge lies at 30
    // (cosine 0.866) and the inner one at 24 (cosine 0.914). The clamp keeps the half angle below
    // 90 degrees.
    const float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
    info.cosOuter = std::cos(half);
    // A soft edge over the outer fifth of the cone.
    info.cosInner = std::cos(half * 0.8f);
    info.shadows = l->shadows && l->lightType == LightType::Spot;
    // The first shadowed spot light found becomes the frame's one shadow light. The list's size
    // before the push is the index this light is about to get.
    if (info.shadows && frame_.shadowLight < 0)
      frame_.shadowLight = static_cast<int>(frame_.lights.size());
    frame_.lights.push_back(info);
  }
}

// Appends one view to the shared frame lists and notes which slice of each list belongs to it.
// Relies on env_, post_ and the lights being filled already. In stereo it runs once per eye for
// the same camera.
void RenderSystem::GatherView(Camera& cam, const Mat4& view, const Mat4& proj,
                              const int viewport[4], int, int) {
  const int lightsPerObject =
      QualityPreset::ForLevel(engine().System<DisplaySettings>().qualityLevel()).lightsPerObject;
  ViewSetup v;
  v.view = view;
  v.projection = proj;
  // The last column of the inverse view is the eye's world position, so the stereo offsets built
  // into the view are included.
  v.position = Vec3(glm::inverse(view)[3]);
  std::copy(viewport, viewport + 4, v.viewport);
  v.clearFlags = static_cast<int>(cam.clearFlags);
  v.background = cam.backgroundColor;
  v.cullingMask = static_cast<uint32_t>(cam.cullingMask);
  const Frustum frustum(proj * view);
  // Fog may hide far surfaces when nothing shows where they were: the camera clears to the
  // fog colour and no effect brightens what is left of them.
  const Vec3 bg(cam.backgroundColor), fogColor = env_.fogColor;
  const bool fogCull = env_.fog && (v.clearFlags == 1 || v.clearFlags == 2) &&
                       glm::all(glm::lessThanEqual(glm::abs(bg - fogColor), Vec3(0.5f / 255))) &&
                       !(post_.any && (post_.colorGrading || post_.bloom));
  const float fogMax = std::max({fogColor.x, fogColor.y, fogColor.z});
  // Earlier views have already put their items in these lists; this view's slices start at the
  // current ends.
  v.firstOpaque = static_cast<int>(frame_.opaque.size());
  v.firstBlended = static_cast<int>(frame_.blended.size());
  v.firstSprite = static_cast<int>(frame_.sprites.size());
  // The span stays valid through the loops below because nothing is added to the lights while a
  // view is gathered.
  const std::span<const LightInfo> lights(frame_.lights);

  for (const Ref<MeshRenderer>& ref : renderers_) {
    const MeshRenderer* r = ref.get();
    if (!r || r->combined() || !r->isActiveAndEnabled() || !cam.DrawsLayer(r->gameObject().layer()))
      continue;
    const MeshData* mesh = r->sharedMesh();
    if (!mesh) continue;
    const Bounds& b = r->bounds();
    if (!frustum.Visible(b)) continue;
    DrawItem item;
    item.mesh = mesh;
    // Points into the renderer component, so the gathered item is usable only while that renderer
    // exists.
    item.material = &r->material;
    item.model = r->transform().localToWorldMatrix();
    item.lightmapIndex = r->lightmapIndex;
    item.lightmapScaleOffset = r->lightmapScaleOffset;
    // Only what stands in the torch's cone and reach can throw a shadow onto what it lights.
    item.castShadows =
        r->castShadows && (frame_.shadowLight < 0 ||
                           LightReaches(lights[static_cast<size_t>(frame_.shadowLight)], b));
    item.distance = glm::length(b.center - v.position);
    // At most lightsPerObject lights are picked for the object; their indices go to item.lights.
    if (!r->material.unlit) item.lightCount = SelectLights(lights, b, lightsPerObject, item.lights);
    if (fogCull && !r->material.unlit && !r->material.transparent()) {
      // Colours are summed without distance falloff or cone, so the sum does not understate what
      // the chosen lights can add.
      Vec3 lightSum(0);
      for (int i = 0; i < item.lightCount; ++i)
        lightSum += lights[static_cast<size_t>(item.lights[i])].color;
      // A negative index, or one past the end of the loaded list, counts as having no lightmap.
      const bool lightmap = r->lightmapIndex >= 0 && env_.lightmaps &&
                            r->lightmapIndex < static_cast<int>(env_.lightmaps->size());
      const float brightest = MaxSurfaceBrightness(r->material.color, r->material.emission,
                                                   env_.ambient, lightSum, lightmap);
      // Distance to the nearest point of the box, not its centre: with the camera at x = 0 and a
      // box from 3 to 5 it is 3, not 4. Using the centre could hide an object whose front is still
      // visible. Inside the box it is 0.
      const float nearest = glm::length(glm::clamp(v.position, b.min(), b.max()) - v.position);
      // Hidden items stay in the list with the flag set; CountDrawCalls leaves them out of its
      // total.
      item.fogHidden = nearest > FogHiddenDistance(env_, std::max(brightest, fogMax));
    }
    (r->material.transparent() ? frame_.blended : frame_.opaque).push_back(item);
  }
  for (const Ref<SpriteRenderer>& ref : sprites_) {
    const SpriteRenderer* s = ref.get();
    if (!s || !s->isActiveAndEnabled() || s->color.w <= 0.0f ||
        !cam.DrawsLayer(s->gameObject().layer()))
      continue;
    const Bounds b = s->bounds();
    if (!frustum.Visible(b)) continue;
    frame_.sprites.push_back({s->quadMatrix(), s->color, s->sprite,
                              glm::length(b.center - v.position), s->sortingOrder});
  }
  // Counted before sorting. The sorts below start at this view's first index, so the slices of
  // earlier views are left untouched.
  v.opaqueCount = static_cast<int>(frame_.opaque.size()) - v.firstOpaque;
  v.blendedCount = static_cast<int>(frame_.blended.size()) - v.firstBlended;
  v.spriteCount = static_cast<int>(frame_.sprites.size()) - v.firstSprite;
  // Opaque near to far, so the depth test spares hidden pixels the lighting (it matters on
  // software GL); blended and sprites far to near.
  std::sort(frame_.opaque.begin() + v.firstOpaque, frame_.opaque.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  std::sort(frame_.blended.begin() + v.firstBlended, frame_.blended.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  std::sort(frame_.sprites.begin() + v.firstSprite, frame_.sprites.end(),
            [](const SpriteItem& a, const SpriteItem& b) {
              // sortingOrder decides only between sprites at exactly the same distance; the higher
              // one comes later in the list.
              if (a.distance != b.distance) return a.distance > b.distance;
              return a.sortingOrder < b.sortingOrder;
            });
  frame_.views.push_back(v);
}

// Rebuilds frame_, env_ and post_ from nothing. The order matters: GatherView reads the
// environment, the post settings and the lights, so the cameras come last. With mainOnly the list
// holds the main camera or, if there is none, no view at all.
void RenderSystem::Gather(bool mainOnly) {
  frame_.Clear();
  // Reset first, because FillEnvironment leaves its argument as it is when no settings component
  // is active.
  env_ = Environment{};
  FillEnvironment(env_);
  post_ = PostSettings{};
  FillPost(post_);
  post_.brightness = brightness_;
  frame_.quadMesh = engine().System<MeshLibrary>().Get("quad").get();
  GatherLights();
  DisplaySettings& d = engine().System<DisplaySettings>();
  const QualityPreset& q = QualityPreset::ForLevel(d.qualityLevel());
  // The size the cameras' rects are measured against: the display size times the preset's scale,
  // so 1920 at a scale of 0.75 gives 1440. The result is at least 1, which also keeps the aspect
  // ratios below from dividing by zero.
  const int rw = std::max(1, static_cast<int>(std::lround(
                                 static_cast<float>(std::max(1, d.width())) * q.resolutionScale)));
  const int rh = std::max(1, static_cast<int>(std::lround(
                                 static_cast<float>(std::max(1, d.height())) * q.resolutionScale)));

  sortedCameras_.clear();
  Camera* main = mainCamera();
  if (mainOnly) {
    if (main) sortedCameras_.push_back(main);
  } else {
    for (const Ref<Camera>& r : cameras_) {
      if (r && r->isActiveAndEnabled()) sortedCameras_.push_back(r.get());
    }
    // Lower depth comes first; the stable sort keeps cameras of equal depth in list order from
    // frame to frame.
    std::stable_sort(sortedCameras_.begin(), sortedCameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  }
  for (Camera* cam : sortedCameras_) {
    // The rect holds fractions of the picture. At 1280 x 720, a rect of (0.5, 0, 0.5, 1) becomes x
    // 640, y 0, width 640, height 720.
    const Vec4 rc = glm::clamp(cam->rect, Vec4(0), Vec4(1));
    int vp[4] = {static_cast<int>(rc.x * static_cast<float>(rw)),
                 static_cast<int>(rc.y * static_cast<float>(rh)),
                 std::max(1, static_cast<int>(std::lround(rc.z * static_cast<float>(rw)))),
                 std::max(1, static_cast<int>(std::lround(rc.w * static_cast<float>(rh))))};
    if (stereo_ && cam == main) {
      // Side by side: each eye gets half the rect and its own offset along the camera's right.
      const int half = std::max(1, vp[2] / 2);
      const float aspect = static_cast<float>(half) / static_cast<float>(vp[3]);
      const Mat4 proj = cam->ProjectionFor(aspect);
      // StereoEye has z forward while view space looks down -z, so the eye's inverse pose is
      // mirrored on both sides. An eye 0.1 forward then moves a point at view z -1 to -0.9, which
      // is nearer, as it should be.
      const Mat4 mirrorZ = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
      // The frustum needs a near plane above zero and a far plane beyond it; these limits rule out
      // a division by zero.
      const float n = std::max(cam->nearClipPlane, 1e-4f);
      const float f = std::max(cam->farClipPlane, n + 1e-3f);
      for (int eye = 0; eye < 2; ++eye) {
        int evp[4] = {vp[0] + eye * half, vp[1], half, vp[3]};
        if (headsetEyes_) {
          // The eye's own frustum, usually lopsided towards the nose.
          const StereoEye& e = eyes_[eye];
          const Mat4 local = glm::translate(Mat4(1.0f), e.position) * glm::mat4_cast(e.rotation);
          const Mat4 view = mirrorZ * glm::inverse(local) * mirrorZ * cam->viewMatrix();
          // The tangent of each angle times the near distance gives that edge on the near plane:
          // -0.8 radians at n = 0.1 puts the left edge at about -0.103.
          const Mat4 fov = glm::frustum(n * std::tan(e.angleLeft), n * std::tan(e.angleRight),
                                        n * std::tan(e.angleDown), n * std::tan(e.angleUp), n, f);
          GatherView(*cam, view, fov, evp, rw, rh);
          continue;
        }
        // Half the separation to each side. With 0.064 the left eye sits at -0.032, and moving the
        // eye left means shifting the view by +0.032, hence the minus sign below.
        const float offset = (eye == 0 ? -0.5f : 0.5f) * eyeSeparation_;
        const Mat4 view = glm::translate(Mat4(1.0f), Vec3(-offset, 0, 0)) * cam->viewMatrix();
        GatherView(*cam, view, proj, evp, rw, rh);
      }
      continue;
    }
    const float aspect = cam->aspect();
    GatherView(*cam, cam->viewMatrix(), cam->ProjectionFor(aspect), vp, rw, rh);
  }
}

// Gathers for the main camera and replaces the contents of frame_, so frame() no longer shows the
// last rendered frame afterwards. With stereo on, both eyes' views are counted.
int RenderSystem::CountDrawCalls() {
  Gather(true);
  int n = 0;
  for (const ViewSetup& v : frame_.views) n += v.blendedCount + v.spriteCount;
  for (const DrawItem& item : frame_.opaque) n += !item.fogHidden;
  return n;
}

// The first active settings component wins and the rest are ignored.
void RenderSystem::FillEnvironment(Environment& env) const {
  for (const Ref<RenderSettings>& r : settings_) {
    const RenderSettings* s = r.get();
    if (!s || !s->isActiveAndEnabled()) continue;
    env.ambient = Vec3(s->ambientLight);
    env.fog = s->fog;
    env.fogColor = Vec3(s->fogColor);
    env.fogMode = std::clamp(static_cast<int>(s->fogMode), 1, 3);
    env.fogDensity = std::max(0.0f, s->fogDensity);
    env.fogStart = s->fogStartDistance;
    env.fogEnd = s->fogEndDistance;
    // A pointer into the component, not a copy: env must not be used after that component is gone.
    env.lightmaps = &s->lightmaps;
    return;
  }
}

void RenderSystem::SetBrightness(float gamma) {
  // The comparisons are arranged so that NaN, which fails the first test, ends up as 0.5 and does
  // not reach the picture.
  brightness_ = gamma >= 0.5f ? (gamma <= 3.0f ? gamma : 3.0f) : 0.5f;
}

// Takes the first active volume that has a profile. The CRT effect is read from the main camera on
// its own, so it works without a volume, and p.any then stays false.
void RenderSystem::FillPost(PostSettings& p) const {
  for (const Ref<PostProcessVolume>& r : volumes_) {
    const PostProcessVolume* v = r.get();
    if (!v || !v->isActiveAndEnabled() || !v->sharedProfile) continue;
    const PostProcessProfile& pr = *v->sharedProfile;
    p.any = true;
    p.bloom = pr.bloom;
    p.blur = pr.blur;
    p.chromaticAberration = pr.chromaticAberration;
    p.colorGrading = pr.colorGrading;
    p.toneMapping = pr.toneMapping;
    p.vignette = pr.vignette;
    p.blurRadius = std::max(0.0f, pr.blurRadius);
    p.vignettePower = std::max(0.0f, pr.vignettePower);
    p.bloomThreshold = pr.bloomThreshold;
    p.bloomIntensity = std::max(0.0f, pr.bloomIntensity);
    p.chromatic = pr.chromaticAberrationIntensity;
    p.exposure = pr.postExposure;
    p.contrast = pr.contrast;
    p.saturation = pr.saturation;
    p.colorFilter = Vec3(pr.colorFilter);
    break;
  }
  if (Camera* main = mainCamera()) {
    if (const CRTEffect* crt = main->GetComponent<CRTEffect>(); crt && crt->isActiveAndEnabled()) {
      p.crt = true;
      p.crtDistortion = crt->distortion;
      p.crtScanlines = crt->scanlines;
      // The static changes every frame: with flashing reduced it is left out.
      p.crtNoise = reduceFlashing_ ? 0.0f : crt->noise;
      p.crtBleed = crt->colorBleed;
    }
  }
  p.time = static_cast<float>(engine().clock().unscaledTime());
}

// Follows a resized window, then works out two sizes: the screen size from the display settings
// and the render size, which is the screen size times the quality scale.
void RenderSystem::SyncDisplay(int& renderW, int& renderH, int& screenW, int& screenH) {
  DisplaySettings& d = engine().System<DisplaySettings>();
  // The window's mode and size are the player's: the game's resolution only sets how much of
  // the window's pixels the picture is rendered at, and its full-screen wish is not obeyed.
  if (window_) {
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    // A zero size is skipped, so the last real size stays as the base for the next comparison.
    if (w > 0 && h > 0 && (w != lastW_ || h != lastH_)) {
      // The player resized the window: a reduced resolution stays reduced by the same share.
      auto follow = [](int res, int now, int before) {
        if (before <= 0) return now;
        // If the window goes from 1920 to 1280 wide, a resolution of 960 becomes 960 * 1280 / 1920
        // = 640, still half. The cast to double comes before the multiplication, so large sizes
        // cannot overflow an int.
        return std::max(1, static_cast<int>(std::lround(static_cast<double>(res) * now / before)));
      };
      d.SetResolution(follow(d.width(), w, lastW_), follow(d.height(), h, lastH_), d.fullscreen());
      d.SetNativeSize(w, h);
      lastW_ = w;
      lastH_ = h;
    }
  }
  const QualityPreset& q = QualityPreset::ForLevel(d.qualityLevel());
  screenW = std::clamp(d.width(), 1, 8192);
  screenH = std::clamp(d.height(), 1, 8192);
  renderW =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(screenW) * q.resolutionScale)));
  renderH =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(screenH) * q.resolutionScale)));
}

void RenderSystem::OnRender() {
  // On the game clock, drawn or not: the dump shows what a window would.
  const float dt = engine().clock().deltaTime();
  for (const Ref<Light>& r : lights_)
    if (Light* l = r.get()) l->AdvanceShown(dt, reduceFlashing_);
  if (!device_) {
    // The canvas fills this list each frame; without clearing it here the quads would pile up in a
    // windowless run.
    ui_.Clear();
    return;
  }
  int rw, rh, sw, sh;
  // Goes before Gather, which reads the display size this call may change.
  SyncDisplay(rw, rh, sw, sh);
  Gather(false);
  const QualityPreset& q =
      QualityPreset::ForLevel(engine().System<DisplaySettings>().qualityLevel());
  RenderDevice::FrameInput in;
  // The device gets pointers to members, so the lists must stay unchanged until RenderFrame
  // returns.
  in.lists = &frame_;
  in.env = &env_;
  in.post = &post_;
  in.ui = &ui_;
  in.quality = &q;
  in.renderWidth = rw;
  in.renderHeight = rh;
  in.screenWidth = sw;
  in.screenHeight = sh;
  drawCalls_ = device_->RenderFrame(in);
  rendered_ = true;
  // An offscreen window has nothing to show, so the copy is skipped; ReadPixels and
  // CopyFrameToTexture read from the device instead.
  if (window_ && !window_->offscreen()) {
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    device_->BlitToWindow(w, h);
  }
  ui_.Clear();
}

void RenderSystem::Summarize(nlohmann::json& summary) const {
  auto* self = const_cast<RenderSystem*>(this);  // counting gathers into the frame lists
  // A braced list is evaluated from left to right, so CountDrawCalls gathers before
  // frame_.lights.size() is read. The lights figure thus covers active, shining lights, while
  // renderers and cameras count everything registered.
  nlohmann::json r = {{"drawCalls", self->CountDrawCalls()},
                      {"renderers", renderers_.size()},
                      {"lights", frame_.lights.size()},
                      {"cameras", cameras_.size()}};
  // Comes from the last OnRender and is not touched by the count above.
  if (device_) r["lastFrameDrawCalls"] = drawCalls_;
  summary["render"] = std::move(r);
}

}  // namespace hush
