/*
 * Draws one frame from prepared lists with OpenGL: an optional shadow map, then each view's
 * opaque, blended and sprite items, then post-processing, screen canvases and a brightness pass,
 * all ending in the present target. Init must succeed before RenderFrame; the blit and read calls
 * then take their picture from that present target. Meshes are uploaded on first use and cached by
 * address. The passes share GL state and a few trackers (the bound program, the view stamp, the
 * bound light map), which DrawView resets at the start of every view.
 */
#include "platform/render/RenderDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/mesh/MeshData.h"
#include "platform/render/Gl.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"

namespace hush {

namespace {

// Taken from ForwardShaderCache rather than written out again, so the units bound here stay in
// step with the ones it declares.
constexpr int kTexUnitAlbedo = ForwardShaderCache::kUnitAlbedo;
constexpr int kTexUnitLightmap = ForwardShaderCache::kUnitLightmap;
constexpr int kTexUnitShadow = ForwardShaderCache::kUnitShadow;
constexpr int kTexUnitNormal = ForwardShaderCache::kUnitNormal;

}  // namespace

// textures_ is built from the member contentDir_, since the parameter has been moved from by then.
// That needs contentDir_ to be declared ahead of textures_ in the class, because members
// initialise in declaration order.
RenderDevice::RenderDevice(std::string contentDir)
    : contentDir_(std::move(contentDir)), textures_(contentDir_) {}

RenderDevice::~RenderDevice() = default;

// Needs a current GL context. The first program that fails to load ends the chain with false,
// before any vertex array, buffer or shadow target is made.
bool RenderDevice::Init(std::string& error) {
  const std::string dir = contentDir_ + "/shaders";
  if (!forward_.Init(dir, error) || !depth_.Load(dir, "depth", "depth", error) ||
      !bright_.Load(dir, "fullscreen", "bright", error) ||
      !blur_.Load(dir, "fullscreen", "blur", error) ||
      !crt_.Load(dir, "fullscreen", "crt", error) ||
      !copy_.Load(dir, "fullscreen", "copy", error) ||
      !gamma_.Load(dir, "fullscreen", "gamma", error) || !post_.Init(dir, error) ||
      !ui_.Load(dir, "ui", "ui", error)) {
    return false;
  }
  depthModel_ = depth_.Location("uModel");
  depthViewProj_ = depth_.Location("uViewProj");
  emptyVao_ = GlHandle::Create(GlKind::VertexArray);
  uiVao_ = GlHandle::Create(GlKind::VertexArray);
  uiVbo_ = GlHandle::Create(GlKind::Buffer);
  glBindVertexArray(uiVao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_.id());
  // A canvas vertex is 9 floats: position at 0, uv at 3, colour at 5. DrawUi writes the same order
  // and divides by 9 to count vertices, so these places must change together.
  const GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  // The attribute pointer records the buffer bound at this moment, so uiVbo_ has to be bound
  // first; DrawUi can then refill it without setting the layout again.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  // Bind the shadow sampler to a valid depth texture even when shadows are off.
  MakeTarget(shadowMap_, 1, 1, 0, true, 1);
  return true;
}

// Finds or uploads the GPU copy of `m`; null for a null, empty or invalid mesh, which callers
// treat as nothing to draw. A hit stamps lastUsed, which keeps the entry from the clean-up at the
// end of RenderFrame. A mesh changed in place keeps its old upload unless its counts or first
// position change.
const RenderDevice::GpuMesh* RenderDevice::Mesh(const MeshData* m) {
  if (!m || m->indices.empty() || m->positions.empty()) return nullptr;
  auto it = meshes_.find(m);
  // A freed mesh's address may be reused by another: check the shape too.
  if (it != meshes_.end() && (it->second.vertexCount != m->positions.size() ||
                              it->second.indexCount != static_cast<int>(m->indices.size()) ||
                              it->second.firstPosition != m->positions[0])) {
    meshes_.erase(it);
    it = meshes_.end();
  }
  if (it != meshes_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  // Checked only before an upload; later frames hit the cache above and skip this.
  if (!m->IsValid()) return nullptr;
  GpuMesh g;
  g.vao = GlHandle::Create(GlKind::VertexArray);
  g.vbo = GlHandle::Create(GlKind::Buffer);
  g.ibo = GlHandle::Create(GlKind::Buffer);
  const size_t n = m->positions.size();
  // Interleaved as 8 floats, 32 bytes a vertex: position at byte 0, normal at 12, uv at 24. Where
  // the normals or uvs run short, an upward normal or a zero uv fills in.
  std::vector<float> v(n * 8);
  for (size_t i = 0; i < n; ++i) {
    float* p = &v[i * 8];
    std::memcpy(p, &m->positions[i], 12);
    const Vec3 nr = i < m->normals.size() ? m->normals[i] : Vec3(0, 1, 0);
    std::memcpy(p + 3, &nr, 12);
    const Vec2 uv = i < m->uvs.size() ? m->uvs[i] : Vec2(0);
    std::memcpy(p + 6, &uv, 8);
  }
  glBindVertexArray(g.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
               GL_STATIC_DRAW);
  // The index buffer binding is stored in the bound vertex array, so this must come after binding
  // g.vao; draws then need to bind only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * 4),
               m->indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
  glBindVertexArray(0);
  g.indexCount = static_cast<int>(m->indices.size());
  g.vertexCount = n;
  g.firstPosition = m->positions[0];
  g.lastUsed = frame_;
  return &meshes_.emplace(m, std::move(g)).first->second;
}

// Rebuilds `t` from scratch. A colour format gives a colour renderbuffer when multisampled and a
// texture otherwise, plus a depth renderbuffer if `depth` is set. Format 0 gives a single-sampled
// depth texture alone, whatever `depth` and `samples` say. An incomplete target is only logged.
// Framebuffer 0 is bound on return, so callers must bind their own target afterwards.
void RenderDevice::MakeTarget(Target& t, int w, int h, unsigned colorFormat, bool depth,
                              int samples) {
  t = Target{};
  t.width = w;
  t.height = h;
  t.samples = samples;
  t.fbo = GlHandle::Create(GlKind::Framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo.id());
  if (colorFormat != 0) {
    if (samples > 1) {
      t.color = GlHandle::Create(GlKind::Renderbuffer);
      glBindRenderbuffer(GL_RENDERBUFFER, t.color.id());
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                t.color.id());
    } else {
      t.color = GlHandle::Create(GlKind::Texture);
      glBindTexture(GL_TEXTURE_2D, t.color.id());
      // No pixels are passed, yet the type must still be one GL allows with the internal format,
      // and GLES is strict about the pairs.
      const GLenum type = colorFormat == GL_RGBA16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat), w, h, 0, GL_RGBA, type,
                   nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color.id(), 0);
    }
    if (depth) {
      t.depth = GlHandle::Create(GlKind::Renderbuffer);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth.id());
      if (samples > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
      } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      }
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth.id());
    }
  } else {
    // A depth-only target sampled as a shadow map.
    t.depth = GlHandle::Create(GlKind::Texture);
    glBindTexture(GL_TEXTURE_2D, t.depth.id());
    // GLES takes a 24-bit depth texture only as unsigned integers; GL takes either.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Turns texture reads into depth comparisons, as shadow samplers need: a read tells whether
    // the reference is at or nearer than the stored depth. With linear filtering, GL may blend
    // neighbouring results into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth.id(), 0);
    // There is no colour attachment, so drawing and reading colour are switched off; desktop GL
    // may otherwise call the framebuffer incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    log::Error("Render target {}x{} incomplete (0x{:x})", w, h, status);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Brings the render targets to this frame's sizes and remakes only those that changed, since a
// remade target loses its contents. It runs first in RenderFrame because later steps bind these
// targets.
void RenderDevice::EnsureTargets(const FrameInput& in) {
  const int rw = in.renderWidth, rh = in.renderHeight, sw = in.screenWidth, sh = in.screenHeight;
  const int samples = std::max(1, in.quality->msaaSamples);
  if (samples > 1) {
    if (msaa_.width != rw || msaa_.height != rh || msaa_.samples != samples)
      MakeTarget(msaa_, rw, rh, GL_RGBA16F, true, samples);
  } else if (msaa_.fbo) {
    // RenderFrame tests msaa_.fbo to learn whether multisampling is on, so the old target must go
    // when the sample count drops to 1.
    msaa_ = Target{};
  }
  if (scene_.width != rw || scene_.height != rh) MakeTarget(scene_, rw, rh, GL_RGBA16F, true, 1);
  // A quarter of the render size each way: 1280 x 720 gives 320 x 180. Integer division would turn
  // a side of 3 pixels into 0, hence the floor of 1.
  const int bw = std::max(1, rw / 4), bh = std::max(1, rh / 4);
  if (bloomA_.width != bw || bloomA_.height != bh) {
    MakeTarget(bloomA_, bw, bh, GL_RGBA16F, false, 1);
    MakeTarget(bloomB_, bw, bh, GL_RGBA16F, false, 1);
  }
  if (postTarget_.width != sw || postTarget_.height != sh)
    MakeTarget(postTarget_, sw, sh, GL_RGBA8, false, 1);
  if (present_.width != sw || present_.height != sh) {
    MakeTarget(present_, sw, sh, GL_RGBA8, true, 1);
    // The new present target holds no earlier picture: RenderFrame will clear it to black first,
    // and BlitToTexture and ReadPresent return false until a frame is done.
    hasFrame_ = false;
  }
  const int shadowSize = in.quality->shadowMapSize;
  // Size 0 leaves the existing map alone, so the shadow sampler still has a depth texture to bind.
  if (shadowSize > 0 && shadowMap_.width != shadowSize)
    MakeTarget(shadowMap_, shadowSize, shadowSize, 0, true, 1);
}

// Packs the switched-on effects into PostShaderCache bits, 0 when `any` is false. Blur with no
// radius and bloom with no intensity count as off, which saves their work. Bloom at 0.6 with
// vignette gives 4 | 32 = 36. The CRT effect has no bit here, so callers check it separately.
unsigned RenderDevice::PostEffects(const PostSettings& p) {
  if (!p.any) return 0;
  unsigned e = 0;
  if (p.blur && p.blurRadius > 0) e |= PostShaderCache::kBlur;
  if (p.chromaticAberration) e |= PostShaderCache::kChromatic;
  if (p.bloom && p.bloomIntensity > 0) e |= PostShaderCache::kBloom;
  if (p.colorGrading) e |= PostShaderCache::kGrading;
  if (p.toneMapping) e |= PostShaderCache::kToneMapping;
  if (p.vignette) e |= PostShaderCache::kVignette;
  return e;
}

bool RenderDevice::ViewsClearTarget(const std::vector<ViewSetup>& views, int width, int height) {
  // True when the views that clear colour cover every pixel: one covers all, or they tile it
  // without overlapping (the two eyes of stereo).
  int64_t area = 0;
  for (size_t i = 0; i < views.size(); ++i) {
    const ViewSetup& v = views[i];
    // Flags 1 and 2 are the ones for which DrawView clears colour; a view with another flag keeps
    // pixels and adds no coverage.
    if (v.clearFlags != 1 && v.clearFlags != 2) continue;
    const int* r = v.viewport;
    if (r[0] < 0 || r[1] < 0 || r[0] + r[2] > width || r[1] + r[3] > height) continue;
    if (r[0] == 0 && r[1] == 0 && r[2] == width && r[3] == height) return true;
    for (size_t j = 0; j < i; ++j) {
      const ViewSetup& o = views[j];
      if (o.clearFlags != 1 && o.clearFlags != 2) continue;
      const int* q = o.viewport;
      // Rectangles that only share an edge pass, such as eyes at x 0..640 and 640..1280. A real
      // overlap answers false, since the sum would count the shared pixels twice; the cost is only
      // a frame drawn through the scene target.
      if (r[0] < q[0] + q[2] && q[0] < r[0] + r[2] && r[1] < q[1] + q[3] && q[1] < r[1] + r[3])
        return false;
    }
    area += static_cast<int64_t>(r[2]) * r[3];
  }
  // Without overlaps the areas reach the full size only when no pixel is left out: two eyes of 640
  // x 720 add up to 921600, which is 1280 x 720.
  return area == static_cast<int64_t>(width) * height;
}

// Renders the lists into the present target and returns the draw calls spent on items, sprites and
// canvases; shadow, prepass and full-screen draws are not in that number. The pointers in `in` are
// used unchecked. Lights must be packed before an item is drawn, and the shadow map filled before
// the views that sample it.
int RenderDevice::RenderFrame(const FrameInput& in) {
  ++frame_;
  EnsureTargets(in);
  const FrameLists& f = *in.lists;
  const PostSettings& post = *in.post;
  int draws = 0;
  prepassDraws_ = 0;

  // Packed once a frame in the order of f.lights, because the light indices in draw items address
  // both lists.
  packedLights_.clear();
  for (const LightInfo& l : f.lights) {
    PackedLight p;
    // The floor keeps a zero range from dividing by zero. A range of 10 gives an invRange2 of
    // 0.01, which turns a squared distance into a fraction of the squared reach.
    const float range = std::max(l.range, 1e-3f);
    const float invRange2 = 1.0f / (range * range);
    if (l.type == 2) {
      // w tells the kinds apart: 0 for a directional light, with the vector pointing towards it,
      // and 1 for a light at a position.
      p.position = Vec4(-l.direction, 0.0f);
      p.direction = Vec4(l.direction, 0.0f);
    } else {
      p.position = Vec4(l.position, 1.0f);
      p.direction = Vec4(l.direction, invRange2);
    }
    // For a spot with cosines 0.8 and 0.9 the cone is (0.8, 10), so a cosine of 0.85 lies halfway:
    // (0.85 - 0.8) * 10 = 0.5. Other lights get (-3, 1), where the result is at least 2 for any
    // cosine, past the end of the edge.
    p.color = Vec4(l.color, 1.0f);
    // The cone's soft edge as (start, 1 / width): the shader scales instead of dividing.
    p.cone = l.type == 1 ? Vec2(l.cosOuter, 1.0f / std::max(l.cosInner - l.cosOuter, 1e-4f))
                         : Vec2(-3.0f, 1.0f);
    packedLights_.push_back(p);
  }

  // A full-screen opaque panel (a menu's backdrop) hides the whole scene: while it is up the
  // scene is not drawn, nor its shaders compiled. Only when every view clears the picture,
  // so that none keeps last frame's pixels to show later.
  const bool hidden = in.ui->CoversScreen(static_cast<float>(in.screenWidth),
                                          static_cast<float>(in.screenHeight)) &&
                      ViewsClearTarget(f.views, in.renderWidth, in.renderHeight);
  Mat4 lightViewProj(1.0f);
  // KeyFor reads this, so it must be set before any view is drawn.
  normalMaps_ = in.quality->normalMaps;
  const bool shadows = !hidden && in.quality->shadowMapSize > 0 && f.shadowLight >= 0;
  if (shadows) ShadowPass(f, *in.quality, lightViewProj);
  // Clip space of the torch; the shader maps it to shadow-map coordinates.
  const Mat4 shadowMatrix = lightViewProj;

  // Without post-processing or scaling the picture goes straight into the present target,
  // unless a camera keeps last frame's pixels (the present target also holds the canvas).
  const bool direct =
      hidden || (PostEffects(post) == 0 && !post.crt && !msaa_.fbo &&
                 in.renderWidth == in.screenWidth && in.renderHeight == in.screenHeight &&
                 ViewsClearTarget(f.views, in.renderWidth, in.renderHeight));
  // Direct frames draw into present_; the others use the multisampled target when there is one,
  // else scene_, which the post passes sample.
  const Target& target = direct ? present_ : msaa_.fbo ? msaa_ : scene_;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Runs only when the previous frame was direct and this one is not, so the latest picture is in
  // present_ and not in scene_. A multisampled target is left out, as GLES does not allow a blit
  // into one.
  if (!direct && lastDirect_ && hasFrame_ && !msaa_.fbo) {
    // Cameras that keep the last picture find it in the scene target again.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, present_.fbo.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo.id());
    const bool same = present_.width == target.width && present_.height == target.height;
    glBlitFramebuffer(0, 0, present_.width, present_.height, 0, 0, target.width, target.height,
                      same ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo.id());
  if (!hasFrame_) {
    // A camera that clears nothing keeps the previous frame; the first frame starts black.
    glViewport(0, 0, target.width, target.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (!hidden) {
    for (const ViewSetup& v : f.views)
      draws += DrawView(f, v, *in.env, *in.ui, shadows, shadowMatrix);
  }
  if (!direct) {
    // The post passes sample textures, which a multisampled renderbuffer is not, so its samples
    // are resolved into scene_ first. GL requires equal sizes for this, and EnsureTargets gives
    // both the render size.
    if (msaa_.fbo) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.fbo.id());
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.fbo.id());
      glBlitFramebuffer(0, 0, msaa_.width, msaa_.height, 0, 0, scene_.width, scene_.height,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    PostProcess(in);
  }
  // Tells the next frame whether the latest scene picture is in present_ or in scene_.
  lastDirect_ = direct;

  // Screen-space canvases over the finished picture.
  glBindFramebuffer(GL_FRAMEBUFFER, present_.fbo.id());
  glViewport(0, 0, present_.width, present_.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Canvas units are screen pixels, with the origin at the bottom left and y running up.
  const Mat4 pixels = glm::ortho(0.0f, static_cast<float>(in.screenWidth), 0.0f,
                                 static_cast<float>(in.screenHeight), -1.0f, 1.0f);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  draws += DrawUi(*in.ui, false, pixels, ~0u);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (post.brightness != 1.0f) {
    // The whole picture, canvas included, so what the calibration screen shows is what the
    // level will look like.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, present_.fbo.id());
    // A pass must not sample the texture it draws into, so the picture is copied to postTarget_
    // and drawn back through gamma_. postTarget_ is free by now: the CRT pass, its other reader,
    // has finished.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, postTarget_.fbo.id());
    glBlitFramebuffer(0, 0, present_.width, present_.height, 0, 0, postTarget_.width,
                      postTarget_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, present_.fbo.id());
    glViewport(0, 0, present_.width, present_.height);
    glDisable(GL_BLEND);
    gamma_.Use();
    gamma_.Set("uSource", 0);
    gamma_.Set("uGamma", post.brightness);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, postTarget_.color.id());
    FullscreenPass(gamma_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  hasFrame_ = true;

  // Meshes of destroyed renderers are dropped after a few seconds unused.
  if (frame_ % 300 == 0) {
    // Runs every 300 frames, so an entry can outlive the limit: a mesh last used in frame 10 is
    // only 290 frames old at frame 300 and goes at frame 600.
    std::erase_if(meshes_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > 300; });
  }
  return draws;
}

// Draws depth as seen from the shadowing light into shadowMap_ and hands back the light's
// view-projection through `lightViewProj`. f.shadowLight must index f.lights; RenderFrame calls
// this only when it is not negative.
void RenderDevice::ShadowPass(const FrameLists& f, const QualityPreset&, Mat4& lightViewProj) {
  const LightInfo& l = f.lights[static_cast<size_t>(f.shadowLight)];
  // cosOuter is the cosine of half the cone angle, so acos is doubled. A 60 degree spot has 0.866,
  // acos gives 0.524 and fov is 1.047 radians. The projection adds 0.1 as a margin around the cone
  // and stops at 3.0, short of pi, where a perspective breaks down.
  const float fov = 2.0f * std::acos(std::clamp(l.cosOuter, -0.99f, 0.999f));
  // lookAt cannot build its axes when up runs along the view direction, so a light pointing almost
  // straight up or down takes x as its up.
  const Vec3 up = std::fabs(l.direction.y) > 0.95f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  const Mat4 view = glm::lookAt(l.position, l.position + l.direction, up);
  // The floor on the range keeps the far plane beyond the near plane at 0.05.
  const Mat4 proj =
      glm::perspective(std::min(fov + 0.1f, 3.0f), 1.0f, 0.05f, std::max(l.range, 0.1f));
  lightViewProj = proj * view;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.fbo.id());
  glViewport(0, 0, shadowMap_.width, shadowMap_.height);
  // glClear obeys the depth mask, so depth writing must be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // both faces: thin walls still shadow
  depth_.Use();
  bound_ = &depth_;
  glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, &lightViewProj[0][0]);
  if (f.views.empty()) return;
  // The casters are the opaque items of the first view, fog-hidden ones included; all views then
  // sample this one map.
  const ViewSetup& v = f.views.front();
  for (int i = v.firstOpaque; i < v.firstOpaque + v.opaqueCount; ++i) {
    const hush::DrawItem& item = f.opaque[static_cast<size_t>(i)];
    if (!item.castShadows) continue;
    const GpuMesh* g = Mesh(item.mesh);
    if (!g) continue;
    glUniformMatrix4fv(depthModel_, 1, GL_FALSE, &item.model[0][0]);
    glBindVertexArray(g->vao.id());
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
  }
}

void RenderDevice::DepthPrepass(const FrameLists& f, const ViewSetup& v, const Environment& env,
                                bool shadows) {
  // Near to far, depth only: cheap on every pixel, and it leaves the colour pass one
  // shaded fragment per pixel however the batches overlap.
  depth_.Use();
  // Tells Bind that no forward program is current, so the colour pass binds its own again.
  bound_ = &depth_;
  // The same view and model matrices as in the colour pass, whose depth test compares against what
  // is written here.
  glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, &view_.viewProj[0][0]);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_TRUE);
  for (int i = v.firstOpaque; i < v.firstOpaque + v.opaqueCount; ++i) {
    const hush::DrawItem& item = f.opaque[static_cast<size_t>(i)];
    // DrawView skips the same items in its colour pass; depth left by one of them would cut a hole
    // in whatever lies behind it.
    if (item.fogHidden) continue;
    const GpuMesh* g = Mesh(item.mesh);
    // A surface whose shader failed leaves no depth behind, so nothing vanishes behind it.
    int order[kMaxLightsPerObject];
    if (!g || !forward_.Get(KeyFor(item, f, env, shadows, order))) continue;
    glUniformMatrix4fv(depthModel_, 1, GL_FALSE, &item.model[0][0]);
    glBindVertexArray(g->vao.id());
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    ++prepassDraws_;
  }
  // Colour writing returns without alpha, the mask DrawView had set before this pass.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

// Makes the variant for `key` current and returns it, or null when there is none. Uniforms belong
// to their program and survive a switch, so the per-view ones are sent only on a variant's first
// use in a view, when its stamp differs from viewStamp_. DrawView must have filled view_ and
// raised viewStamp_ before the first call.
ForwardShaderCache::Variant* RenderDevice::Bind(const ForwardKey& key) {
  ForwardShaderCache::Variant* v = forward_.Get(key);
  if (!v) return nullptr;
  if (bound_ != &v->program) {
    v->program.Use();
    bound_ = &v->program;
  }
  // glUniform writes to the program in use, so this must follow the switch above.
  if (v->viewStamp != viewStamp_) {
    const ForwardShaderCache::Locations& l = v->loc;
    glUniformMatrix4fv(l.viewProj, 1, GL_FALSE, &view_.viewProj[0][0]);
    glUniformMatrix4fv(l.shadowMatrix, 1, GL_FALSE, &view_.shadowMatrix[0][0]);
    glUniform3fv(l.ambient, 1, &view_.ambient[0]);
    glUniform3fv(l.cameraPos, 1, &view_.cameraPos[0]);
    glUniform3fv(l.fogColor, 1, &view_.fogColor[0]);
    glUniform3fv(l.fogParams, 1, &view_.fogParams[0]);
    glUniform1f(l.shadowTexel, view_.shadowTexel);
    v->viewStamp = viewStamp_;
  }
  return v;
}

// Chooses the shader variant for an item and fills `order` with its light indices by slot;
// key.lights says how many. `order` needs room for item.lightCount entries. DepthPrepass and
// DrawItem pass the same inputs and so agree on the variant. Lights {5, 2, 7}, with 7 casting
// shadows, 2 a spot and 5 a point, give {7, 2, 5} and 2 cones.
ForwardKey RenderDevice::KeyFor(const hush::DrawItem& item, const FrameLists& f,
                                const Environment& env, bool shadows, int* order) const {
  const Material& m = *item.material;
  ForwardKey key;
  key.textured = !m.texture.empty();
  key.normalMap = normalMaps_ && key.textured && !m.normalMap.empty();
  key.unlit = m.unlit;
  // Lights, fog and light maps stay at the key's defaults for an unlit surface, so they do not
  // multiply its variants. `order` is left unwritten.
  if (m.unlit) return key;
  // The torch goes to slot 0, where the shadowing variant looks for it; the other spot
  // lights follow it, so the variant works out cones for the first slots only.
  int count = 0;
  for (int i = 0; i < item.lightCount; ++i) {
    if (shadows && item.lights[i] == f.shadowLight) {
      key.shadow = true;
      key.cones = 1;
      order[count++] = item.lights[i];
    }
  }
  // Two sweeps over the same list, spots first and then the rest, each keeping the list's order.
  // The shadowing light already has its slot and is passed over.
  for (int spot = 1; spot >= 0; --spot) {
    for (int i = 0; i < item.lightCount; ++i) {
      const int l = item.lights[i];
      if ((key.shadow && l == f.shadowLight) ||
          (f.lights[static_cast<size_t>(l)].type == 1) != spot)
        continue;
      order[count++] = l;
      key.cones += spot;
    }
  }
  key.lights = count;
  key.fog = view_.fogMode;
  // An index past the end of the light maps counts as none, which keeps the lookup in DrawItem in
  // range.
  key.lightmap = item.lightmapIndex >= 0 && env.lightmaps &&
                 item.lightmapIndex < static_cast<int>(env.lightmaps->size());
  return key;
}

// Draws one item and returns 1, or 0 when its mesh or variant is unavailable. Depth, blend and
// cull state are the caller's; only the program, uniforms, textures and vertex array are set here.
int RenderDevice::DrawItem(const hush::DrawItem& item, const FrameLists& f, const Environment& env,
                           bool shadows) {
  const GpuMesh* g = Mesh(item.mesh);
  if (!g) return 0;
  const Material& m = *item.material;
  int order[kMaxLightsPerObject];
  const ForwardKey key = KeyFor(item, f, env, shadows, order);
  const int count = key.lights;
  const bool lightmap = key.lightmap;
  ForwardShaderCache::Variant* v = Bind(key);
  if (!v) return 0;
  const ForwardShaderCache::Locations& loc = v->loc;

  glUniformMatrix4fv(loc.model, 1, GL_FALSE, &item.model[0][0]);
  if (!m.unlit) {
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale: where x
    // is stretched by 2, a normal's x has to halve, not double.
    const Mat4 normal = glm::transpose(glm::inverse(item.model));
    glUniformMatrix4fv(loc.normalMatrix, 1, GL_FALSE, &normal[0][0]);
    glUniform3fv(loc.emission, 1, &m.emission[0]);
  }
  glUniform4fv(loc.color, 1, &m.color[0]);
  if (key.textured) {
    glUniform2fv(loc.tiling, 1, &m.tiling[0]);
    glActiveTexture(GL_TEXTURE0 + kTexUnitAlbedo);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m.texture).texture.id());
  }
  // A normal map only changes how lights fall on the surface, so it is not bound for an item
  // without any.
  if (key.normalMap && count > 0) {
    glActiveTexture(GL_TEXTURE0 + kTexUnitNormal);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m.normalMap).texture.id());
  }
  if (count > 0) {
    Vec4 pos[kMaxLightsPerObject], dir[kMaxLightsPerObject], col[kMaxLightsPerObject];
    Vec2 cone[kMaxLightsPerObject];
    // Gathers the packed lights in the slot order KeyFor chose, so the uploaded arrays match the
    // cone and shadow slots of the variant.
    for (int i = 0; i < count; ++i) {
      const PackedLight& p = packedLights_[static_cast<size_t>(order[i])];
      pos[i] = p.position;
      dir[i] = p.direction;
      col[i] = p.color;
      cone[i] = p.cone;
    }
    glUniform4fv(loc.lightPos, count, &pos[0][0]);
    glUniform4fv(loc.lightDir, count, &dir[0][0]);
    glUniform4fv(loc.lightColor, count, &col[0][0]);
    glUniform2fv(loc.lightCone, count, &cone[0][0]);
  }
  if (lightmap) {
    glUniform4fv(loc.lightmapST, 1, &item.lightmapScaleOffset[0]);
    // Skips the bind when the last light-mapped item used the same map. That holds only while
    // nothing else binds a texture to this unit during the view.
    if (boundLightmap_ != item.lightmapIndex) {
      glActiveTexture(GL_TEXTURE0 + kTexUnitLightmap);
      glBindTexture(
          GL_TEXTURE_2D,
          textures_.Get((*env.lightmaps)[static_cast<size_t>(item.lightmapIndex)]).texture.id());
      boundLightmap_ = item.lightmapIndex;
    }
  }
  glBindVertexArray(g->vao.id());
  glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
  return 1;
}

// Draws one view and returns its draw calls without the prepass. Opaque surfaces go first, so
// their depth hides the blended surfaces, sprites and world canvases behind them; those then blend
// over a finished background.
int RenderDevice::DrawView(const FrameLists& f, const ViewSetup& v, const Environment& env,
                           const UiDrawList& ui, bool shadows, const Mat4& shadowMatrix) {
  int draws = 0;
  glViewport(v.viewport[0], v.viewport[1], v.viewport[2], v.viewport[3]);
  // glClear ignores the viewport but obeys the scissor and the write masks. The scissor keeps one
  // eye's clear from wiping the other's picture, and both masks are opened so that the clear takes
  // effect.
  glEnable(GL_SCISSOR_TEST);
  glScissor(v.viewport[0], v.viewport[1], v.viewport[2], v.viewport[3]);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (v.clearFlags == 1 || v.clearFlags == 2) {
    glClearColor(v.background.x, v.background.y, v.background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (v.clearFlags == 3) {
    // Flag 3 keeps the colour and drops the depth, so this view draws over the earlier picture.
    // Flags other than 1, 2 and 3 keep both.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
  // Alpha stays as cleared (opaque): blended surfaces and canvases must not make the
  // picture itself see-through.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

  // A new stamp makes the view uniforms of all variants stale, so Bind sends them again from the
  // values set below.
  ++viewStamp_;
  bound_ = nullptr;  // the passes between views use their own programs
  view_.viewProj = v.projection * v.view;
  view_.shadowMatrix = shadowMatrix;
  view_.ambient = env.ambient;
  view_.cameraPos = v.position;
  view_.fogMode = env.fog ? env.fogMode : 0;
  view_.fogColor = env.fogColor;
  view_.fogParams = Vec3(env.fogDensity, env.fogStart, env.fogEnd);
  // The size of one shadow-map texel in texture coordinates, 1/2048 for a map of 2048.
  view_.shadowTexel = 1.0f / static_cast<float>(std::max(1, shadowMap_.width));
  glActiveTexture(GL_TEXTURE0 + kTexUnitShadow);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.depth.id());
  // No light-mapped item has index -2, so the first one in the view is sure to bind its texture.
  boundLightmap_ = -2;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The world is left-handed (z forward); the view mirrors z, so outward faces wind clockwise.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  const bool prepass = prepass_ && v.opaqueCount > 0;
  if (prepass) {
    DepthPrepass(f, v, env, shadows);
    // Depth is final: the colour pass only tests it, equal depths pass.
    glDepthMask(GL_FALSE);
  }
  for (int i = v.firstOpaque; i < v.firstOpaque + v.opaqueCount; ++i) {
    const hush::DrawItem& item = f.opaque[static_cast<size_t>(i)];
    if (!item.fogHidden) draws += DrawItem(item, f, env, shadows);
  }

  // Blended surfaces and sprites, far to near, without writing depth.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (int i = v.firstBlended; i < v.firstBlended + v.blendedCount; ++i)
    draws += DrawItem(f.blended[static_cast<size_t>(i)], f, env, shadows);
  if (v.spriteCount > 0) {
    // Sprites share one quad and one variant, so those are set once and only matrix, colour and
    // texture change in the loop. With culling off they show from either side.
    glDisable(GL_CULL_FACE);
    ForwardKey key;
    key.textured = true;
    key.unlit = true;
    const GpuMesh* g = Mesh(f.quadMesh);
    ForwardShaderCache::Variant* sv = g ? Bind(key) : nullptr;
    if (sv) {
      const Vec2 tiling(1, 1);
      glUniform2fv(sv->loc.tiling, 1, &tiling[0]);
      glActiveTexture(GL_TEXTURE0 + kTexUnitAlbedo);
      glBindVertexArray(g->vao.id());
      for (int i = v.firstSprite; i < v.firstSprite + v.spriteCount; ++i) {
        const SpriteItem& s = f.sprites[static_cast<size_t>(i)];
        glUniformMatrix4fv(sv->loc.model, 1, GL_FALSE, &s.model[0][0]);
        glUniform4fv(sv->loc.color, 1, &s.color[0]);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(s.sprite).texture.id());
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        ++draws;
      }
    }
  }
  // World-space canvases sit in the scene: depth-tested against it, drawn over sprites.
  draws += DrawUi(ui, true, view_.viewProj, v.cullingMask);
  // Left on for later clears: with the mask off, glClear would not touch depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  return draws;
}

// Draws either the world canvases or the screen ones. For world canvases `matrix` is the
// view-projection and each batch adds its own model; for screen ones it is used alone and
// cullingMask is ignored. GL state is set at the first batch that passes the tests, so a call with
// nothing to draw changes none.
int RenderDevice::DrawUi(const UiDrawList& ui, bool world, const Mat4& matrix,
                         uint32_t cullingMask) {
  int draws = 0;
  bool setUp = false;
  for (const UiCanvasBatch& b : ui.batches()) {
    if (b.world != world || b.quadCount == 0) continue;
    // Bit n of the mask shows layer n, so layer 5 needs bit 0x20. The & 31 keeps the shift within
    // the mask's 32 bits.
    if (world && !((cullingMask >> (b.layer & 31)) & 1u)) continue;
    if (!setUp) {
      ui_.Use();
      glBindVertexArray(uiVao_.id());
      glBindBuffer(GL_ARRAY_BUFFER, uiVbo_.id());
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_CULL_FACE);
      if (!world) glDisable(GL_DEPTH_TEST);
      glActiveTexture(GL_TEXTURE0);
      ui_.Set("uTexture", 0);
      setUp = true;
    }
    const Mat4 m = world ? matrix * b.model : matrix;
    ui_.Set("uMatrix", m);
    // Runs of quads that share a texture go out in one draw.
    int i = b.firstQuad;
    const int end = b.firstQuad + b.quadCount;
    while (i < end) {
      const UiQuad& first = ui.quads()[static_cast<size_t>(i)];
      const GpuTexture* dyn =
          first.dynamicTexture ? textures_.Dynamic(first.dynamicTexture) : nullptr;
      const unsigned tex = dyn ? dyn->texture.id() : textures_.Get(first.texture).texture.id();
      uiVertices_.clear();
      int j = i;
      for (; j < end; ++j) {
        const UiQuad& q = ui.quads()[static_cast<size_t>(j)];
        // Only neighbours are joined, because later quads must blend over earlier ones. Textures
        // A, A, B, A therefore make three draws.
        if (j > i && (q.dynamicTexture != first.dynamicTexture || q.texture != first.texture))
          break;
        const float x0 = q.min.x, y0 = q.min.y, x1 = q.max.x, y1 = q.max.y;
        // uv v runs down the picture (rows from the top), y runs up the screen.
        const float corners[6][4] = {
            {x0, y0, q.uvMin.x, q.uvMax.y}, {x1, y0, q.uvMax.x, q.uvMax.y},
            {x1, y1, q.uvMax.x, q.uvMin.y}, {x0, y0, q.uvMin.x, q.uvMax.y},
            {x1, y1, q.uvMax.x, q.uvMin.y}, {x0, y1, q.uvMin.x, q.uvMin.y}};
        // Two triangles a quad, 6 vertices of 9 floats: three quads make 162 floats, and 162 / 9
        // gives the 18 vertices drawn.
        for (const auto& c : corners) {
          uiVertices_.insert(uiVertices_.end(), {c[0], c[1], 0.0f, c[2], c[3], q.color.x, q.color.y,
                                                 q.color.z, q.color.w});
        }
      }
      glBindTexture(GL_TEXTURE_2D, tex);
      // Giving the buffer a whole new store lets the driver use fresh memory instead of waiting
      // for the previous run's draw.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(float)),
                   uiVertices_.data(), GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices_.size() / 9));
      ++draws;
      i = j;
    }
  }
  if (setUp) {
    glEnable(GL_DEPTH_TEST);
    // Makes the next Bind switch back to its forward program.
    bound_ = &ui_;
  }
  return draws;
}

// Covers the target with a single triangle. No buffer feeds it, so the vertex shader has to place
// the corners from the vertex index, yet core GL still wants a vertex array bound. The caller must
// have set program, target and textures.
void RenderDevice::FullscreenPass(ShaderProgram&) {
  glBindVertexArray(emptyVao_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Takes scene_, already resolved, to present_. With both effects and CRT, the effects write
// postTarget_ and the CRT reads it; with only one of them, that one writes present_ directly; with
// neither, the scene is copied.
void RenderDevice::PostProcess(const FrameInput& in) {
  const PostSettings& p = *in.post;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);

  if (PostEffects(p) & PostShaderCache::kBloom) {
    glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo.id());
    glViewport(0, 0, bloomA_.width, bloomA_.height);
    bright_.Use();
    bright_.Set("uSource", 0);
    bright_.Set("uThreshold", p.bloomThreshold);
    glBindTexture(GL_TEXTURE_2D, scene_.color.id());
    FullscreenPass(bright_);
    blur_.Use();
    blur_.Set("uSource", 0);
    // Each round blurs sideways from A to B, then vertically from B to A, because a pass must not
    // read the target it writes. The result ends in bloomA_, where the effects pass looks for it.
    // One step is one bloom texel, 1/320 at a width of 320.
    for (int pass = 0; pass < 2; ++pass) {
      glBindFramebuffer(GL_FRAMEBUFFER, bloomB_.fbo.id());
      blur_.Set("uDirection", Vec2(1.0f / static_cast<float>(bloomA_.width), 0));
      glBindTexture(GL_TEXTURE_2D, bloomA_.color.id());
      FullscreenPass(blur_);
      glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo.id());
      blur_.Set("uDirection", Vec2(0, 1.0f / static_cast<float>(bloomA_.height)));
      glBindTexture(GL_TEXTURE_2D, bloomB_.color.id());
      FullscreenPass(blur_);
    }
  }

  const unsigned effects = PostEffects(p);
  if (effects != 0) {
    const Target& out = p.crt ? postTarget_ : present_;
    glBindFramebuffer(GL_FRAMEBUFFER, out.fbo.id());
    glViewport(0, 0, out.width, out.height);
    if (ShaderProgram* post = post_.Get(effects)) {
      post->Use();
      post->Set("uScene", 0);
      post->Set("uBloom", 1);
      post->Set("uBlurRadius", p.blurRadius);
      post->Set("uAspect", static_cast<float>(in.screenWidth) /
                               static_cast<float>(std::max(1, in.screenHeight)));
      post->Set("uChromaticIntensity", p.chromatic);
      post->Set("uBloomIntensity", p.bloomIntensity);
      post->Set("uExposure", p.exposure);
      post->Set("uContrast", p.contrast);
      post->Set("uSaturation", p.saturation);
      post->Set("uColorFilter", p.colorFilter);
      post->Set("uVignettePower", p.vignettePower);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, bloomA_.color.id());
      // Unit 0 is made active last because the binds that follow, the CRT's included, rely on it.
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, scene_.color.id());
      FullscreenPass(*post);
    }
  } else if (!p.crt) {
    glBindFramebuffer(GL_FRAMEBUFFER, present_.fbo.id());
    glViewport(0, 0, present_.width, present_.height);
    copy_.Use();
    copy_.Set("uSource", 0);
    glBindTexture(GL_TEXTURE_2D, scene_.color.id());
    FullscreenPass(copy_);
  }

  if (p.crt) {
    glBindFramebuffer(GL_FRAMEBUFFER, present_.fbo.id());
    glViewport(0, 0, present_.width, present_.height);
    crt_.Use();
    crt_.Set("uSource", 0);
    crt_.Set("uDistortion", p.crtDistortion);
    crt_.Set("uScanlines", p.crtScanlines);
    crt_.Set("uNoise", p.crtNoise);
    crt_.Set("uBleed", p.crtBleed);
    crt_.Set("uTime", p.time);
    crt_.Set("uSize",
             Vec2(static_cast<float>(present_.width), static_cast<float>(present_.height)));
    // Without a profile the CRT reads the scene itself: no copy in between.
    glBindTexture(GL_TEXTURE_2D, effects != 0 ? postTarget_.color.id() : scene_.color.id());
    FullscreenPass(crt_);
  }
}

// Copies the present target to framebuffer 0, stretched to the given size with linear filtering.
// Does nothing while there is no present target.
void RenderDevice::BlitToWindow(int width, int height) {
  if (!present_.fbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, present_.fbo.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, present_.width, present_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the last finished frame into the caller's texture, stretched to the given size. False
// when no frame is done yet, for texture 0, or when GL cannot render to the texture.
bool RenderDevice::BlitToTexture(unsigned texture, int width, int height) {
  if (!present_.fbo || !hasFrame_ || texture == 0) return false;
  // Made on first use and kept for later copies.
  if (!copyFbo_) copyFbo_ = GlHandle::Create(GlKind::Framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFbo_.id());
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, present_.fbo.id());
    glBlitFramebuffer(0, 0, present_.width, present_.height, 0, 0, width, height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  // The texture belongs to someone else: leave no attachment behind.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFbo_.id());
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

// Blocks until the GPU has carried out the commands issued so far.
void RenderDevice::Finish() const {
  glFinish();
}

// Reads the finished frame back as RGBA bytes, top row first; false when there is none. Reading
// into memory waits for the GPU, so it stalls the caller.
bool RenderDevice::ReadPresent(Image& out) const {
  if (!present_.fbo || !hasFrame_) return false;
  out.Resize(present_.width, present_.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, present_.fbo.id());
  // Rows are read without padding, to match the stride of 4 bytes a pixel below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> rows(out.rgba.size());
  glReadPixels(0, 0, present_.width, present_.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows start at the bottom; images start at the top.
  const size_t stride = static_cast<size_t>(present_.width) * 4;
  // At a height of 720, image row 0 comes from GL row 719 and row 719 from GL row 0.
  for (int y = 0; y < present_.height; ++y) {
    std::memcpy(&out.rgba[static_cast<size_t>(y) * stride],
                &rows[static_cast<size_t>(present_.height - 1 - y) * stride], stride);
  }
  return true;
}

}  // namespace hush
