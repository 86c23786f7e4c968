/*
 * Runs a stereo OpenXR session on the game's current OpenGL context. Create builds the session,
 * its spaces, one swapchain image wide enough for both eyes, and the controller actions. After
 * that, PollEvents starts and stops the session as the runtime asks, BeginFrame waits for the next
 * frame and reads head, eyes and controller, and EndFrame copies the rendered picture into the
 * swapchain and submits it. Each BeginFrame that returns true needs an EndFrame before the next
 * one can begin. The eye poses found in BeginFrame are kept, so that EndFrame submits the picture
 * with the poses it was drawn for.
 */
#include "platform/vr/OpenXrSession.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/render/RenderSystem.h"
#include "platform/vr/OpenXrInstance.h"
#include "platform/vr/VrControllerState.h"

// The platform headers come last: Xlib's macros (None, Bool, Status) would spoil ours.
#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_XLIB
#define XR_USE_PLATFORM_EGL
#include <EGL/egl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>
#undef None
#undef Bool
#undef Status

namespace hush {
namespace {

constexpr int64_t kGlSrgb8Alpha8 = 0x8C43;
constexpr int64_t kGlRgba8 = 0x8058;

std::string Describe(XrInstance instance, const char* call, XrResult r) {
  char buf[XR_MAX_RESULT_STRING_SIZE] = {};
  if (xrResultToString(instance, r, buf) != XR_SUCCESS)
    std::snprintf(buf, sizeof buf, "XrResult %d", static_cast<int>(r));
  return std::string(call) + " failed: " + buf;
}

// OpenXR is right-handed with -z forward; the game is left-handed with +z forward.
Vec3 ToGame(const XrVector3f& p) {
  return Vec3(p.x, p.y, -p.z);
}
// Mirroring z reverses the sense of turns about x and y but not about z. A quarter turn to the
// left is y = 0.707 in OpenXR, taking -z to -x; here it becomes y = -0.707, which takes +z to -x,
// still left.
Quat ToGame(const XrQuaternionf& q) {
  return Quat(q.w, -q.x, -q.y, q.z);
}
// Only reorders the components, w first, and stays in OpenXR's axes. It serves the eye calculation
// in BeginFrame, which mirrors its result at the end.
Quat FromXr(const XrQuaternionf& q) {
  return Quat(q.w, q.x, q.y, q.z);
}

}  // namespace

// A default-built Impl means "no session": null handles, nothing running, no frame open. Destroy
// assigns a fresh one, so a new field needs a default that fits that state.
struct OpenXrSession::Impl {
  XrInstance instance = XR_NULL_HANDLE;
  XrSession session = XR_NULL_HANDLE;
  XrSpace local = XR_NULL_HANDLE, head = XR_NULL_HANDLE;
  XrSwapchain swapchain = XR_NULL_HANDLE;
  std::vector<XrSwapchainImageOpenGLKHR> images;
  int width = 0, height = 0;  // the swapchain: both eyes side by side
  XrActionSet actionSet = XR_NULL_HANDLE;
  XrAction touchpad = XR_NULL_HANDLE, trigger = XR_NULL_HANDLE, click = XR_NULL_HANDLE,
           touch = XR_NULL_HANDLE, back = XR_NULL_HANDLE;
  XrEnvironmentBlendMode blend = XR_ENVIRONMENT_BLEND_MODE_OPAQUE;
  XrSessionState state = XR_SESSION_STATE_UNKNOWN;
  bool running = false;
  // True from xrBeginFrame until EndFrame. It keeps the two paired: BeginFrame refuses a second
  // frame, and EndFrame does nothing without one.
  bool frameBegun = false;
  bool shouldRender = false;
  XrTime displayTime = 0;
  // Eye poses and fields of view in local space, in OpenXR's own axes. The type must be set in
  // each element before the runtime will fill it.
  std::array<XrView, 2> views{XrView{XR_TYPE_VIEW}, XrView{XR_TYPE_VIEW}};
  // Counts frames that ended with a picture; frames submitted empty are left out.
  int submitted = 0;

  XrPath Path(const char* s) const {
    XrPath p = XR_NULL_PATH;
    xrStringToPath(instance, s, &p);
    return p;
  }
  bool MakeActions(std::string& error);
  bool MakeSwapchain(XrSystemId system, std::string& error);
  void ReadController(VrControllerState& c) const;
};

OpenXrSession::OpenXrSession() : impl_(std::make_unique<Impl>()) {}

OpenXrSession::~OpenXrSession() {
  Destroy();
}

bool OpenXrSession::running() const {
  return impl_->running;
}

int OpenXrSession::framesSubmitted() const {
  return impl_->submitted;
}

int OpenXrSession::imageWidth() const {
  return impl_->width;
}

int OpenXrSession::imageHeight() const {
  return impl_->height;
}

// Needs a valid instance and the game's OpenGL context current on the calling thread. Once the
// session exists, each failure goes through Destroy, so no half-built session stays behind.
bool OpenXrSession::Create(const OpenXrInstance& owner, std::string& error) {
  Destroy();
  Impl& m = *impl_;
  m.instance = reinterpret_cast<XrInstance>(owner.handle());
  const XrSystemId system = owner.system();

  // The runtime states which GL it needs, and must be asked before a session is made.
  PFN_xrGetOpenGLGraphicsRequirementsKHR requirements = nullptr;
  XrResult r = xrGetInstanceProcAddr(m.instance, "xrGetOpenGLGraphicsRequirementsKHR",
                                     reinterpret_cast<PFN_xrVoidFunction*>(&requirements));
  if (XR_FAILED(r) || !requirements) {
    error = Describe(m.instance, "xrGetInstanceProcAddr(xrGetOpenGLGraphicsRequirementsKHR)", r);
    return false;
  }
  XrGraphicsRequirementsOpenGLKHR need{XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_KHR};
  if (r = requirements(m.instance, system, &need); XR_FAILED(r)) {
    error = Describe(m.instance, "xrGetOpenGLGraphicsRequirementsKHR", r);
    return false;
  }
  // Packed versions compare by major, then minor: a runtime that needs 4.0 is refused, one that
  // needs 3.2 passes.
  if (need.minApiVersionSupported > XR_MAKE_VERSION(3, 3, 0)) {
    error = "the OpenXR runtime needs a newer OpenGL than the game's 3.3";
    return false;
  }

  // Bind whichever kind of context SDL made: EGL (Wayland, offscreen) or GLX (X11).
  XrGraphicsBindingEGLMNDX egl{XR_TYPE_GRAPHICS_BINDING_EGL_MNDX};
  XrGraphicsBindingOpenGLXlibKHR glx{XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR};
  const void* binding = nullptr;
  if (EGLContext ctx = eglGetCurrentContext(); ctx != EGL_NO_CONTEXT) {
    if (!owner.eglBinding()) {
      error = "the OpenXR runtime cannot take the game's EGL context (no XR_MNDX_egl_enable)";
      return false;
    }
    egl.getProcAddress = eglGetProcAddress;
    egl.display = eglGetCurrentDisplay();
    egl.context = ctx;
    EGLint id = 0;
    // The binding wants the config as well as the context. The context knows only its config's id,
    // so the id is queried and then used as the sole search term to get the handle.
    eglQueryContext(egl.display, ctx, EGL_CONFIG_ID, &id);
    const EGLint want[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLint n = 0;
    eglChooseConfig(egl.display, want, &egl.config, 1, &n);
    binding = &egl;
  } else if (GLXContext gctx = glXGetCurrentContext(); gctx != nullptr) {
    glx.xDisplay = glXGetCurrentDisplay();
    glx.glxContext = gctx;
    glx.glxDrawable = glXGetCurrentDrawable();
    int id = 0;
    glXQueryContext(glx.xDisplay, gctx, GLX_FBCONFIG_ID, &id);
    // The same lookup by id as for EGL; this attribute list ends with 0 instead of EGL_NONE.
    const int want[] = {GLX_FBCONFIG_ID, id, 0};
    int n = 0;
    if (GLXFBConfig* configs =
            glXChooseFBConfig(glx.xDisplay, DefaultScreen(glx.xDisplay), want, &n)) {
      // The config handle and visual id are copied out first, since the array and the visual info
      // are separate Xlib allocations that are each freed here.
      if (n > 0) {
        glx.glxFBConfig = configs[0];
        if (XVisualInfo* vi = glXGetVisualFromFBConfig(glx.xDisplay, configs[0])) {
          glx.visualid = static_cast<uint32_t>(vi->visualid);
          XFree(vi);
        }
      }
      XFree(configs);
    }
    binding = &glx;
  } else {
    error = "OpenXR needs the game's OpenGL context, and none is current";
    return false;
  }

  XrSessionCreateInfo info{XR_TYPE_SESSION_CREATE_INFO};
  info.next = binding;
  info.systemId = system;
  if (r = xrCreateSession(m.instance, &info, &m.session); XR_FAILED(r)) {
    error = Describe(m.instance, "xrCreateSession", r);
    m.session = XR_NULL_HANDLE;
    Destroy();
    return false;
  }

  XrReferenceSpaceCreateInfo space{XR_TYPE_REFERENCE_SPACE_CREATE_INFO};
  // The rest of the pose is zero, and an all-zero quaternion is no rotation at all; w = 1 makes it
  // the identity, so both spaces sit exactly at their origin.
  space.poseInReferenceSpace.orientation.w = 1;
  // Local space: the head's offset from where the player sat down, added to the camera's
  // resting height.
  space.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_LOCAL;
  r = xrCreateReferenceSpace(m.session, &space, &m.local);
  if (XR_SUCCEEDED(r)) {
    // View space moves with the head, so locating it within local space gives the head pose that
    // BeginFrame reads. The struct is reused with only its type changed.
    space.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_VIEW;
    r = xrCreateReferenceSpace(m.session, &space, &m.head);
  }
  if (XR_FAILED(r)) {
    error = Describe(m.instance, "xrCreateReferenceSpace", r);
    Destroy();
    return false;
  }

  uint32_t count = 0;
  xrEnumerateEnvironmentBlendModes(m.instance, system, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, 0,
                                   &count, nullptr);
  std::vector<XrEnvironmentBlendMode> modes(count);
  xrEnumerateEnvironmentBlendModes(m.instance, system, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO,
                                   count, &count, modes.data());
  // Opaque is the default and stays if the runtime offers it or lists nothing. Otherwise, as on a
  // see-through display, the first mode listed is taken, because xrEndFrame rejects a mode the
  // system does not support.
  if (!modes.empty() &&
      std::find(modes.begin(), modes.end(), XR_ENVIRONMENT_BLEND_MODE_OPAQUE) == modes.end())
    m.blend = modes.front();

  // Both steps need the session made above: the swapchain is created on it, and the actions are
  // attached to it.
  if (!m.MakeSwapchain(system, error) || !m.MakeActions(error)) {
    Destroy();
    return false;
  }
  return true;
}

// Sizes and creates the double-wide image chain and lists its GL textures. The runtime's lists are
// fetched in two calls, first for the count and then for the entries, with `count` reused from one
// list to the next.
bool OpenXrSession::Impl::MakeSwapchain(XrSystemId system, std::string& error) {
  uint32_t count = 0;
  XrResult r = xrEnumerateViewConfigurationViews(
      instance, system, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, 0, &count, nullptr);
  std::vector<XrViewConfigurationView> eyes(count, {XR_TYPE_VIEW_CONFIGURATION_VIEW});
  if (XR_SUCCEEDED(r))
    r = xrEnumerateViewConfigurationViews(
        instance, system, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, count, &count, eyes.data());
  if (XR_FAILED(r) || count != 2) {
    error = XR_FAILED(r) ? Describe(instance, "xrEnumerateViewConfigurationViews", r)
                         : "the headset has no stereo view configuration";
    return false;
  }
  // One image holds both eyes side by side, as the renderer draws them.
  const uint32_t eyeW = std::min(eyes[0].recommendedImageRectWidth,
                                 eyes[0].maxImageRectWidth / 2 > 0 ? eyes[0].maxImageRectWidth / 2
                                                                   : eyes[0].maxImageRectWidth);
  // Each eye gets at most half the widest image allowed. With 1832 recommended and a maximum of
  // 4096, the half is 2048 and the image becomes 3664 wide; with a maximum of 3000, each eye gets
  // 1500 and the image is 3000. The width is therefore an even number, which EndFrame relies on
  // when it splits the image. The left eye's size is used for both.
  width = static_cast<int>(std::max(1u, eyeW)) * 2;
  height = static_cast<int>(std::max(1u, eyes[0].recommendedImageRectHeight));

  r = xrEnumerateSwapchainFormats(session, 0, &count, nullptr);
  std::vector<int64_t> formats(count);
  if (XR_SUCCEEDED(r)) r = xrEnumerateSwapchainFormats(session, count, &count, formats.data());
  if (XR_FAILED(r) || formats.empty()) {
    error = XR_FAILED(r) ? Describe(instance, "xrEnumerateSwapchainFormats", r)
                         : "the OpenXR runtime offers no swapchain format";
    return false;
  }
  // The picture leaves the renderer gamma-encoded: an sRGB image shows it as it is.
  int64_t format = formats.front();
  // The order of this list is the preference: sRGB, then plain RGBA8. If the runtime has neither,
  // its own first format stays.
  for (int64_t want : {kGlSrgb8Alpha8, kGlRgba8}) {
    if (std::find(formats.begin(), formats.end(), want) != formats.end()) {
      format = want;
      break;
    }
  }
  XrSwapchainCreateInfo info{XR_TYPE_SWAPCHAIN_CREATE_INFO};
  // The image is filled by a copy from the renderer, so it must be usable as a copy destination as
  // well as a colour attachment.
  info.usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_TRANSFER_DST_BIT;
  info.format = format;
  info.sampleCount = 1;
  info.width = static_cast<uint32_t>(width);
  info.height = static_cast<uint32_t>(height);
  info.faceCount = 1;
  info.arraySize = 1;
  info.mipCount = 1;
  if (r = xrCreateSwapchain(session, &info, &swapchain); XR_FAILED(r)) {
    swapchain = XR_NULL_HANDLE;
    error = Describe(instance, "xrCreateSwapchain", r);
    return false;
  }
  r = xrEnumerateSwapchainImages(swapchain, 0, &count, nullptr);
  // Each entry needs its type set before the second call; the runtime then fills in the texture
  // name that EndFrame copies to. The textures belong to the swapchain and go with it.
  images.assign(count, {XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR});
  if (XR_SUCCEEDED(r))
    r = xrEnumerateSwapchainImages(swapchain, count, &count,
                                   reinterpret_cast<XrSwapchainImageBaseHeader*>(images.data()));
  if (XR_FAILED(r) || images.empty()) {
    error = Describe(instance, "xrEnumerateSwapchainImages", r);
    return false;
  }
  return true;
}

// The order is fixed: create the set, create its actions, suggest bindings, attach to the session.
// Attaching freezes the set, so a new action or binding has to be added before that last step.
bool OpenXrSession::Impl::MakeActions(std::string& error) {
  XrActionSetCreateInfo set{XR_TYPE_ACTION_SET_CREATE_INFO};
  std::strcpy(set.actionSetName, "gameplay");
  std::strcpy(set.localizedActionSetName, "Gameplay");
  XrResult r = xrCreateActionSet(instance, &set, &actionSet);
  if (XR_FAILED(r)) {
    actionSet = XR_NULL_HANDLE;
    error = Describe(instance, "xrCreateActionSet", r);
    return false;
  }
  struct Def {
    XrAction* action;
    XrActionType type;
    const char* name;
    const char* label;
  } defs[] = {{&touchpad, XR_ACTION_TYPE_VECTOR2F_INPUT, "touchpad", "Walk"},
              {&trigger, XR_ACTION_TYPE_BOOLEAN_INPUT, "trigger", "Act"},
              {&click, XR_ACTION_TYPE_BOOLEAN_INPUT, "touchpad_click", "Turn or run"},
              {&touch, XR_ACTION_TYPE_BOOLEAN_INPUT, "touchpad_touch", "Touch the pad"},
              {&back, XR_ACTION_TYPE_BOOLEAN_INPUT, "back", "Menu"}};
  // Each handle is written straight into its Impl member. The binding lists further down copy
  // those handles by value, so this loop has to finish first.
  for (const Def& d : defs) {
    XrActionCreateInfo a{XR_TYPE_ACTION_CREATE_INFO};
    a.actionType = d.type;
    std::strcpy(a.actionName, d.name);
    std::strcpy(a.localizedActionName, d.label);
    if (r = xrCreateAction(actionSet, &a, d.action); XR_FAILED(r)) {
      *d.action = XR_NULL_HANDLE;
      error = Describe(instance, "xrCreateAction", r);
      return false;
    }
  }

  // The touchpad controllers the game was made for, either hand, then the generic one (its
  // select is the trigger, its menu is Back).
  struct Binding {
    XrAction action;
    const char* path;
  };
  // Repeats the list for both hands, so five entries become ten bindings. An action thus answers
  // to either hand, and nothing later needs to know which one holds the controller.
  auto suggest = [&](const char* profile, std::initializer_list<Binding> list) {
    std::vector<XrActionSuggestedBinding> b;
    for (const char* hand : {"/user/hand/left", "/user/hand/right"}) {
      for (const Binding& x : list)
        b.push_back({x.action, Path((std::string(hand) + x.path).c_str())});
    }
    XrInteractionProfileSuggestedBinding s{XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING};
    s.interactionProfile = Path(profile);
    s.suggestedBindings = b.data();
    s.countSuggestedBindings = static_cast<uint32_t>(b.size());
    return xrSuggestInteractionProfileBindings(instance, &s);
  };
  XrResult go =
      suggest("/interaction_profiles/oculus/go_controller", {{touchpad, "/input/trackpad"},
                                                             {trigger, "/input/trigger/click"},
                                                             {click, "/input/trackpad/click"},
                                                             {touch, "/input/trackpad/touch"},
                                                             {back, "/input/back/click"}});
  XrResult vive =
      suggest("/interaction_profiles/htc/vive_controller", {{touchpad, "/input/trackpad"},
                                                            {trigger, "/input/trigger/click"},
                                                            {click, "/input/trackpad/click"},
                                                            {touch, "/input/trackpad/touch"},
                                                            {back, "/input/menu/click"}});
  XrResult simple = suggest("/interaction_profiles/khr/simple_controller",
                            {{trigger, "/input/select/click"}, {back, "/input/menu/click"}});
  // One accepted profile is enough, since a runtime may reject profiles it does not know. If all
  // three fail, the first one's result is reported.
  if (XR_FAILED(go) && XR_FAILED(vive) && XR_FAILED(simple)) {
    error = Describe(instance, "xrSuggestInteractionProfileBindings", go);
    return false;
  }
  XrSessionActionSetsAttachInfo attach{XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO};
  attach.countActionSets = 1;
  attach.actionSets = &actionSet;
  if (r = xrAttachSessionActionSets(session, &attach); XR_FAILED(r)) {
    error = Describe(instance, "xrAttachSessionActionSets", r);
    return false;
  }
  return true;
}

void OpenXrSession::Destroy() {
  Impl& m = *impl_;
  // Null handles are skipped, so this also works after a partial Create or when called twice. The
  // instance is only forgotten, not destroyed: its owner does that, and must not do so before this
  // has run.
  if (m.swapchain) xrDestroySwapchain(m.swapchain);
  if (m.head) xrDestroySpace(m.head);
  if (m.local) xrDestroySpace(m.local);
  // Actions go with their set, and the set outlives the session it was attached to.
  if (m.session) xrDestroySession(m.session);
  if (m.actionSet) xrDestroyActionSet(m.actionSet);
  *impl_ = Impl{};
}

// Call it regularly, also while no frames run, because this is where the session gets started and
// stopped. Lost and Exit return at once with `reason` filled in and leave the cleanup to the
// caller; None means carry on.
OpenXrSession::End OpenXrSession::PollEvents(std::string& reason) {
  Impl& m = *impl_;
  if (!m.session) return End::None;
  XrEventDataBuffer event{XR_TYPE_EVENT_DATA_BUFFER};
  while (xrPollEvent(m.instance, &event) == XR_SUCCESS) {
    if (event.type == XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING) {
      reason = "the OpenXR runtime is going away";
      return End::Lost;
    }
    if (event.type == XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED) {
      const auto& changed = reinterpret_cast<const XrEventDataSessionStateChanged&>(event);
      m.state = changed.state;
      // The session may begin only once the runtime reports it ready. Until then `running` is
      // false and BeginFrame returns false.
      if (m.state == XR_SESSION_STATE_READY && !m.running) {
        XrSessionBeginInfo begin{XR_TYPE_SESSION_BEGIN_INFO};
        begin.primaryViewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
        const XrResult r = xrBeginSession(m.session, &begin);
        if (XR_FAILED(r)) {
          reason = Describe(m.instance, "xrBeginSession", r);
          return End::Lost;
        }
        m.running = true;
      } else if (m.state == XR_SESSION_STATE_STOPPING && m.running) {
        // Stopping is a pause, not an end: the session object stays, and a later ready state
        // begins it again.
        xrEndSession(m.session);
        m.running = false;
      } else if (m.state == XR_SESSION_STATE_EXITING) {
        reason = "the OpenXR runtime closed the session";
        return End::Exit;
      } else if (m.state == XR_SESSION_STATE_LOSS_PENDING) {
        reason = "the OpenXR session was lost";
        return End::Lost;
      }
    }
    // The runtime overwrote the type with that of the event it delivered, and the next poll
    // expects the buffer type again.
    event = XrEventDataBuffer{XR_TYPE_EVENT_DATA_BUFFER};
  }
  return End::None;
}

// On false no frame is open and nothing was written to the arguments. On true a frame is open even
// if tracking failed, and EndFrame must close it.
bool OpenXrSession::BeginFrame(Vec3& headPosition, Quat& headRotation, StereoEye* leftAndRight,
                               VrControllerState& controller) {
  Impl& m = *impl_;
  if (!m.running || m.frameBegun) return false;
  XrFrameState frame{XR_TYPE_FRAME_STATE};
  // Blocks until the runtime wants the next frame, which sets the pace of the game loop. It also
  // predicts when the frame will be shown, and the poses below are asked for that moment.
  if (XR_FAILED(xrWaitFrame(m.session, nullptr, &frame))) return false;
  if (XR_FAILED(xrBeginFrame(m.session, nullptr))) return false;
  m.frameBegun = true;
  m.displayTime = frame.predictedDisplayTime;
  m.shouldRender = frame.shouldRender == XR_TRUE;

  XrSpaceLocation head{XR_TYPE_SPACE_LOCATION};
  const XrSpaceLocationFlags tracked =
      XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT;
  const bool headValid = XR_SUCCEEDED(xrLocateSpace(m.head, m.local, m.displayTime, &head)) &&
                         (head.locationFlags & tracked) == tracked;
  // Without valid tracking the caller's last head pose is left as it was, so the view holds still
  // instead of jumping to the origin.
  if (headValid) {
    headPosition = ToGame(head.pose.position);
    headRotation = ToGame(head.pose.orientation);
  }

  XrViewLocateInfo locate{XR_TYPE_VIEW_LOCATE_INFO};
  locate.viewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
  locate.displayTime = m.displayTime;
  locate.space = m.local;
  XrViewState viewState{XR_TYPE_VIEW_STATE};
  uint32_t n = 0;
  const bool viewsValid =
      XR_SUCCEEDED(xrLocateViews(m.session, &locate, &viewState, 2, &n, m.views.data())) &&
      n == 2 && (viewState.viewStateFlags & tracked) == tracked;
  // Without eye poses there is nothing valid to submit a picture with, so EndFrame will close this
  // frame empty.
  if (!viewsValid) m.shouldRender = false;
  if (viewsValid && headValid) {
    // The renderer places the eyes relative to the camera the head pose moves.
    const Quat inv = glm::inverse(FromXr(head.pose.orientation));
    const Vec3 hp(head.pose.position.x, head.pose.position.y, head.pose.position.z);
    for (int i = 0; i < 2; ++i) {
      const XrView& v = m.views[static_cast<size_t>(i)];
      // Takes the head's place and turn out of the eye's pose. With the head at the origin turned
      // a quarter to the left, a right eye at (0, 0, -0.032) comes out as (0.032, 0, 0): 32 mm to
      // the right, whichever way the head faces.
      const Vec3 p = inv * (Vec3(v.pose.position.x, v.pose.position.y, v.pose.position.z) - hp);
      const Quat q = inv * FromXr(v.pose.orientation);
      StereoEye& e = leftAndRight[i];
      // The same mirroring as ToGame, done last because the difference above was worked out in
      // OpenXR's axes.
      e.position = Vec3(p.x, p.y, -p.z);
      e.rotation = Quat(q.w, -q.x, -q.y, q.z);
      e.angleLeft = v.fov.angleLeft;
      e.angleRight = v.fov.angleRight;
      e.angleUp = v.fov.angleUp;
      e.angleDown = v.fov.angleDown;
    }
  }

  XrActiveActionSet active{m.actionSet, XR_NULL_PATH};
  XrActionsSyncInfo sync{XR_TYPE_ACTIONS_SYNC_INFO};
  sync.countActiveActionSets = 1;
  sync.activeActionSets = &active;
  // Unfocused sessions get no input: the controller reads as released.
  if (xrSyncActions(m.session, &sync) == XR_SUCCESS) {
    m.ReadController(controller);
  } else {
    // Clears buttons, pad and connection so that nothing stays held down, but keeps the pose,
    // which this class does not set.
    const Vec3 pos = controller.position;
    const Quat rot = controller.rotation;
    controller = VrControllerState{};
    controller.position = pos;
    controller.rotation = rot;
  }
  return true;
}

// Reads the state that the last xrSyncActions fetched, so it must follow a successful sync.
// Position and rotation are left untouched.
void OpenXrSession::Impl::ReadController(VrControllerState& c) const {
  // Returns whether the button is down, and raises `active` if a device is bound to the action.
  // The flag is never lowered, so it gathers over the calls below.
  auto boolean = [this](XrAction a, bool& active) {
    XrActionStateGetInfo get{XR_TYPE_ACTION_STATE_GET_INFO};
    get.action = a;
    XrActionStateBoolean s{XR_TYPE_ACTION_STATE_BOOLEAN};
    if (XR_FAILED(xrGetActionStateBoolean(session, &get, &s))) return false;
    active = active || s.isActive;
    return s.isActive && s.currentState;
  };
  bool active = false;
  c.trigger = boolean(trigger, active);
  c.touchpadPressed = boolean(click, active);
  c.back = boolean(back, active);
  const bool touched = boolean(touch, active);
  XrActionStateGetInfo get{XR_TYPE_ACTION_STATE_GET_INFO};
  get.action = touchpad;
  XrActionStateVector2f pad{XR_TYPE_ACTION_STATE_VECTOR2F};
  if (XR_SUCCEEDED(xrGetActionStateVector2f(session, &get, &pad)) && pad.isActive) {
    active = true;
    c.touchpad = Vec2(std::clamp(pad.currentState.x, -1.0f, 1.0f),
                      std::clamp(pad.currentState.y, -1.0f, 1.0f));
  } else {
    c.touchpad = Vec2(0, 0);
  }
  // Pads without a touch sensor count a finger wherever the pad reads off centre.
  c.touchpadTouched = touched || c.touchpadPressed || c.touchpad != Vec2(0, 0);
  // One bound action is enough: a generic controller has no touchpad binding here, but its trigger
  // makes it count as connected.
  c.connected = active;
}

// Closes the open frame even when there is nothing to show; it then goes out with no layers.
// Skipping xrEndFrame would break the runtime's begin and end pairing.
void OpenXrSession::EndFrame(RenderSystem& render) {
  Impl& m = *impl_;
  if (!m.frameBegun) return;
  // Cleared before the work starts, so a failure further down cannot block the next BeginFrame.
  m.frameBegun = false;
  XrFrameEndInfo end{XR_TYPE_FRAME_END_INFO};
  end.displayTime = m.displayTime;
  end.environmentBlendMode = m.blend;
  std::array<XrCompositionLayerProjectionView, 2> views{};
  XrCompositionLayerProjection layer{XR_TYPE_COMPOSITION_LAYER_PROJECTION};
  const XrCompositionLayerBaseHeader* layers[1] = {
      reinterpret_cast<const XrCompositionLayerBaseHeader*>(&layer)};
  bool drawn = false;
  if (m.shouldRender) {
    uint32_t index = 0;
    XrSwapchainImageWaitInfo wait{XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO};
    wait.timeout = XR_INFINITE_DURATION;
    // An acquired image is released whether or not the copy worked, and before xrEndFrame, which
    // shows the image released last.
    if (XR_SUCCEEDED(xrAcquireSwapchainImage(m.swapchain, nullptr, &index))) {
      if (XR_SUCCEEDED(xrWaitSwapchainImage(m.swapchain, &wait)) && index < m.images.size())
        drawn = render.CopyFrameToTexture(m.images[index].image, m.width, m.height);
      xrReleaseSwapchainImage(m.swapchain, nullptr);
    }
  }
  if (drawn) {
    for (int i = 0; i < 2; ++i) {
      XrCompositionLayerProjectionView& v = views[static_cast<size_t>(i)];
      v.type = XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW;
      // The pose stays in OpenXR's axes and local space, matching `layer.space`. The runtime
      // compares it with where the head is at display time to correct the picture.
      v.pose = m.views[static_cast<size_t>(i)].pose;
      v.fov = m.views[static_cast<size_t>(i)].fov;
      v.subImage.swapchain = m.swapchain;
      // With a 3664 wide image the left eye covers x from 0 to 1831 and the right eye starts at
      // 1832.
      v.subImage.imageRect.offset = {i * (m.width / 2), 0};
      v.subImage.imageRect.extent = {m.width / 2, m.height};
      v.subImage.imageArrayIndex = 0;
    }
    layer.space = m.local;
    layer.viewCount = 2;
    layer.views = views.data();
    end.layerCount = 1;
    end.layers = layers;
  }
  if (XR_SUCCEEDED(xrEndFrame(m.session, &end)) && drawn) ++m.submitted;
}

}  // namespace hush
