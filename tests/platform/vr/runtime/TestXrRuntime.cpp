// A minimal OpenXR runtime for the tests: one headset with two eyes, a touchpad controller and
// an OpenGL swapchain, answering only the calls the game makes. The loader finds it through
// XR_RUNTIME_JSON; the test scripts the head and buttons and reads back what was submitted
// (TestXrControl.h). Single-threaded, one instance and one session at a time.

#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_XLIB
#define XR_USE_PLATFORM_EGL
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>
#include <openxr/openxr_reflection.h>
#undef None
#undef Bool
#undef Status

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

#include "TestXrControl.h"

namespace {

// The loader's side of the negotiation, as its runtime interface defines it.
enum XrLoaderInterfaceStructs { kLoaderInfo = 1, kRuntimeRequest = 3 };
// The loader passes this struct by pointer through a C entry point, so field order and types have
// to match the loader's own layout. A reordered field would make the version checks in
// xrNegotiateLoaderRuntimeInterface read the wrong bytes.
struct XrNegotiateLoaderInfo {
  XrLoaderInterfaceStructs structType;
  uint32_t structVersion;
  size_t structSize;
  uint32_t minInterfaceVersion, maxInterfaceVersion;
  XrVersion minApiVersion, maxApiVersion;
};
// The reply half of the negotiation: the loader fills in structType, structVersion and structSize,
// and the runtime writes the last three fields. The same layout rule applies as for
// XrNegotiateLoaderInfo.
struct XrNegotiateRuntimeRequest {
  XrLoaderInterfaceStructs structType;
  uint32_t structVersion;
  size_t structSize;
  uint32_t runtimeInterfaceVersion;
  XrVersion runtimeApiVersion;
  PFN_xrGetInstanceProcAddr getInstanceProcAddr;
};

// The recommended size of one eye. A game that puts both eyes side by side in one swapchain at
// this size makes it 640 x 240.
constexpr uint32_t kEyeWidth = 320, kEyeHeight = 240;
// SuggestBindings compares this with the whole profile path, so bindings suggested for any other
// controller never reach the state.
constexpr const char* kProfile = "/interaction_profiles/oculus/go_controller";

// A ring of textures with at most one image out at a time. Acquire sets acquired, wait sets
// waited, and release moves the index from acquired to released, where EndFrame finds the picture
// to measure.
struct Swapchain {
  std::vector<GLuint> textures;
  int width = 0, height = 0;
  uint32_t next = 0;
  int acquired = -1;  // index handed out and not yet released
  int released = -1;  // the image last released, what a layer shows
  bool waited = false;
};

// The type is kept because GetBoolean and GetVector2f refuse an action that was created with a
// different one.
struct Action {
  XrActionType type;
  std::string name;
};

// Everything the runtime remembers, shared by the OpenXR entry points and the TestXr_ controls.
// The script fields are what a test asks for; the s-prefixed ones are the copy that SyncActions
// takes, so a change to the script reaches the actions at the next sync and not in the middle of a
// frame.
struct State {
  // Starts at 1 because 0 is XR_NULL_HANDLE. It only counts up, also across sessions and resets,
  // so a stale handle never matches a newer object.
  uint64_t nextHandle = 1;
  XrInstance instance = XR_NULL_HANDLE;
  XrSession session = XR_NULL_HANDLE;
  XrSessionState sessionState = XR_SESSION_STATE_UNKNOWN;
  // True between BeginSession and EndSession. The frame calls test this flag and not sessionState,
  // so frames are still accepted while the session is stopping.
  bool begun = false;
  bool frameBegun = false;
  bool exitRequested = false;
  // Nanoseconds, moved on only by WaitFrame. It starts at one second because OpenXR treats zero
  // and negative times as invalid.
  XrTime time = 1'000'000'000;
  std::deque<XrEventDataBuffer> events;
  // An XrPath is the position in this list plus one, so entries must not be removed or reordered
  // while the instance lives.
  std::vector<std::string> paths;
  std::map<uint64_t, XrReferenceSpaceType> spaces;
  std::map<uint64_t, Swapchain> swapchains;
  std::map<uint64_t, Action> actions;
  std::map<uint64_t, std::vector<std::string>> bindings;  // action -> bound input paths
  bool attached = false;
  // The script.
  glm::vec3 headPosition{0};
  // glm's quaternion constructor takes w first, so this is the identity rotation.
  glm::quat headOrientation{1, 0, 0, 0};
  bool present = true, trigger = false, padClick = false, padTouch = false, back = false;
  glm::vec2 pad{0};
  // What the last sync latched.
  bool synced = false, sTrigger = false, sClick = false, sTouch = false, sBack = false;
  glm::vec2 sPad{0};
  TestXrStats stats{};
};

// A function-local static is built on the first call, so the state is ready whether a test's
// control call or the loader gets here first.
State& S() {
  static State s;
  return s;
}

// Makes an opaque handle by turning the counter into a pointer value. It points at nothing; Key
// turns it back into the number that serves as map key.
template <typename H>
H NewHandle() {
  return reinterpret_cast<H>(S().nextHandle++);
}
uint64_t Key(const void* h) {
  return reinterpret_cast<uint64_t>(h);
}

// Counts a call made out of order and passes the error through, so callers can write it as their
// return statement. Errors about unsupported parameters mostly return directly and leave the count
// alone.
XrResult Misuse(XrResult r) {
  ++S().stats.misuse;
  return r;
}

// OpenXR's two-call pattern. The count is written first in every case, so a caller can ask with
// capacity 0, allocate, and call again. With two items, capacity 1 yields count 2 and
// XR_ERROR_SIZE_INSUFFICIENT, and nothing is copied.
template <typename T>
XrResult Fill(uint32_t capacity, uint32_t* count, T* out, const std::vector<T>& items) {
  *count = static_cast<uint32_t>(items.size());
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < items.size()) return XR_ERROR_SIZE_INSUFFICIENT;
  // Whole elements are copied, so the type and next fields the caller had set in its array are
  // overwritten by those of the items.
  std::copy(items.begin(), items.end(), out);
  return XR_SUCCESS;
}

// Appends an event without touching sessionState; Transition does both. The session handle must
// already be stored in the state, since it is copied into the event here.
void QueueState(XrSessionState st) {
  XrEventDataBuffer b{XR_TYPE_EVENT_DATA_BUFFER};
  // XrEventDataBuffer is OpenXR's container with room for any event, so the specific event is
  // written over it in place and the game casts back after looking at the type.
  auto& e = reinterpret_cast<XrEventDataSessionStateChanged&>(b);
  e.type = XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED;
  e.next = nullptr;
  e.session = S().session;
  e.state = st;
  e.time = S().time;
  S().events.push_back(b);
}

// --- Instance ---

XrResult EnumerateInstanceExtensionProperties(const char* layer, uint32_t capacity, uint32_t* count,
                                              XrExtensionProperties* out) {
  if (layer) return XR_ERROR_API_LAYER_NOT_PRESENT;
  // Both elements start with the right structure type, because Fill copies them whole into the
  // caller's array.
  std::vector<XrExtensionProperties> list(2, {XR_TYPE_EXTENSION_PROPERTIES});
  std::strcpy(list[0].extensionName, XR_KHR_OPENGL_ENABLE_EXTENSION_NAME);
  list[0].extensionVersion = 9;
  std::strcpy(list[1].extensionName, XR_MNDX_EGL_ENABLE_EXTENSION_NAME);
  list[1].extensionVersion = 1;
  return Fill(capacity, count, out, list);
}

// Accepts one instance at a time and only the two extensions listed above. The extensions are
// checked before the handle is made, so a refused call leaves no instance behind.
XrResult CreateInstance(const XrInstanceCreateInfo* info, XrInstance* instance) {
  if (S().instance) return XR_ERROR_LIMIT_REACHED;
  for (uint32_t i = 0; i < info->enabledExtensionCount; ++i) {
    const std::string e = info->enabledExtensionNames[i];
    if (e != XR_KHR_OPENGL_ENABLE_EXTENSION_NAME && e != XR_MNDX_EGL_ENABLE_EXTENSION_NAME)
      return XR_ERROR_EXTENSION_NOT_PRESENT;
  }
  S().instance = *instance = NewHandle<XrInstance>();
  return XR_SUCCESS;
}

// Dropping the events keeps a later instance from receiving news of an old session. Dropping the
// paths restarts their numbering at 1, so path values from before must not be reused.
XrResult DestroyInstance(XrInstance) {
  S().instance = XR_NULL_HANDLE;
  S().paths.clear();
  S().events.clear();
  return XR_SUCCESS;
}

XrResult GetInstanceProperties(XrInstance, XrInstanceProperties* p) {
  p->runtimeVersion = XR_MAKE_VERSION(0, 1, 0);
  std::snprintf(p->runtimeName, XR_MAX_RUNTIME_NAME_SIZE, "Hush test runtime");
  return XR_SUCCESS;
}

XrResult ResultToString(XrInstance, XrResult value, char buffer[XR_MAX_RESULT_STRING_SIZE]) {
// One switch case per enum value, expanded by the OpenXR reflection lists. The name is turned into
// text, so XR_SUCCESS becomes the string "XR_SUCCESS", and new header values are picked up without
// an edit here.
#define HUSH_CASE(name, v)                                         \
  case name:                                                       \
    std::snprintf(buffer, XR_MAX_RESULT_STRING_SIZE, "%s", #name); \
    return XR_SUCCESS;
  switch (value) {
    XR_LIST_ENUM_XrResult(HUSH_CASE);
    default:
      std::snprintf(buffer, XR_MAX_RESULT_STRING_SIZE, "XR_UNKNOWN_%d", static_cast<int>(value));
      return XR_SUCCESS;
  }
}

XrResult StructureTypeToString(XrInstance, XrStructureType value,
                               char buffer[XR_MAX_STRUCTURE_NAME_SIZE]) {
  switch (value) {
    XR_LIST_ENUM_XrStructureType(HUSH_CASE);
    default:
      std::snprintf(buffer, XR_MAX_STRUCTURE_NAME_SIZE, "XR_UNKNOWN_STRUCTURE_TYPE_%d",
                    static_cast<int>(value));
      return XR_SUCCESS;
  }
#undef HUSH_CASE
}

// Hands out one event per call, oldest first, so the game has to poll until XR_EVENT_UNAVAILABLE
// to see a whole run of transitions. That code is a positive, successful result, not an error.
XrResult PollEvent(XrInstance, XrEventDataBuffer* out) {
  if (S().events.empty()) return XR_EVENT_UNAVAILABLE;
  *out = S().events.front();
  S().events.pop_front();
  return XR_SUCCESS;
}

// Interns the string: the first one gets path 1, the second 2, and asking again for a known one
// returns the same number. Zero stays free for XR_NULL_PATH.
XrResult StringToPath(XrInstance, const char* s, XrPath* path) {
  auto& p = S().paths;
  auto it = std::find(p.begin(), p.end(), s);
  // Inserting may move the vector's storage, so the iterator is replaced by the one insert returns
  // before the index is worked out from it.
  if (it == p.end()) it = p.insert(p.end(), s);
  *path = static_cast<XrPath>(it - p.begin()) + 1;
  return XR_SUCCESS;
}

// The count includes the terminating zero: a path of 10 characters reports 11 and needs a buffer
// of at least 11.
XrResult PathToString(XrInstance, XrPath path, uint32_t capacity, uint32_t* count, char* out) {
  if (path == XR_NULL_PATH || path > S().paths.size()) return XR_ERROR_PATH_INVALID;
  const std::string& s = S().paths[path - 1];
  *count = static_cast<uint32_t>(s.size() + 1);
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < *count) return XR_ERROR_SIZE_INSUFFICIENT;
  std::memcpy(out, s.c_str(), s.size() + 1);
  return XR_SUCCESS;
}

// --- System ---

constexpr XrSystemId kSystem = 42;

XrResult GetSystem(XrInstance, const XrSystemGetInfo* info, XrSystemId* id) {
  if (info->formFactor != XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY)
    return XR_ERROR_FORM_FACTOR_UNSUPPORTED;
  *id = kSystem;
  return XR_SUCCESS;
}

XrResult GetSystemProperties(XrInstance, XrSystemId, XrSystemProperties* p) {
  p->systemId = kSystem;
  p->vendorId = 0;
  std::snprintf(p->systemName, XR_MAX_SYSTEM_NAME_SIZE, "Hush test headset");
  // The 4096 limits match the largest width and height CreateSwapchain accepts.
  p->graphicsProperties = {4096, 4096, 16};
  p->trackingProperties = {XR_TRUE, XR_TRUE};
  return XR_SUCCESS;
}

XrResult EnumerateViewConfigurations(XrInstance, XrSystemId, uint32_t capacity, uint32_t* count,
                                     XrViewConfigurationType* out) {
  return Fill(capacity, count, out, {XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO});
}

XrResult GetViewConfigurationProperties(XrInstance, XrSystemId, XrViewConfigurationType type,
                                        XrViewConfigurationProperties* p) {
  // The headset is stereo only; the same check guards the view list and BeginSession, so all three
  // agree on what is supported.
  if (type != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
    return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
  p->viewConfigurationType = type;
  p->fovMutable = XR_FALSE;
  return XR_SUCCESS;
}

// Returns two identical entries, one per eye. Index 0 is the left eye, as in LocateViews.
XrResult EnumerateViewConfigurationViews(XrInstance, XrSystemId, XrViewConfigurationType type,
                                         uint32_t capacity, uint32_t* count,
                                         XrViewConfigurationView* out) {
  if (type != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
    return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
  XrViewConfigurationView v{XR_TYPE_VIEW_CONFIGURATION_VIEW};
  v.recommendedImageRectWidth = kEyeWidth;
  v.recommendedImageRectHeight = kEyeHeight;
  v.maxImageRectWidth = v.maxImageRectHeight = 4096;
  v.recommendedSwapchainSampleCount = v.maxSwapchainSampleCount = 1;
  return Fill(capacity, count, out, {v, v});
}

XrResult EnumerateEnvironmentBlendModes(XrInstance, XrSystemId, XrViewConfigurationType,
                                        uint32_t capacity, uint32_t* count,
                                        XrEnvironmentBlendMode* out) {
  return Fill(capacity, count, out, {XR_ENVIRONMENT_BLEND_MODE_OPAQUE});
}

XrResult GetOpenGLGraphicsRequirements(XrInstance, XrSystemId, XrGraphicsRequirementsOpenGLKHR* r) {
  r->minApiVersionSupported = XR_MAKE_VERSION(3, 3, 0);
  r->maxApiVersionSupported = XR_MAKE_VERSION(4, 6, 0);
  return XR_SUCCESS;
}

// --- Session ---

XrResult CreateSession(XrInstance, const XrSessionCreateInfo* info, XrSession* session) {
  State& s = S();
  if (s.session) return XR_ERROR_LIMIT_REACHED;
  // Only the first structure of the next chain is looked at, so the graphics binding has to come
  // first.
  const auto* binding = static_cast<const XrBaseInStructure*>(info->next);
  // The textures are made in the game's context, so it must be the current one.
  if (binding && binding->type == XR_TYPE_GRAPHICS_BINDING_EGL_MNDX) {
    const auto* egl = reinterpret_cast<const XrGraphicsBindingEGLMNDX*>(binding);
    // The binding is compared with the context current on this thread. With another one current,
    // the swapchain textures would be created where the game cannot use them.
    if (egl->context != eglGetCurrentContext() || !egl->display || !egl->getProcAddress)
      return XR_ERROR_GRAPHICS_DEVICE_INVALID;
    s.stats.bindingKind = 1;
  } else if (binding && binding->type == XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR) {
    const auto* glx = reinterpret_cast<const XrGraphicsBindingOpenGLXlibKHR*>(binding);
    if (glx->glxContext != glXGetCurrentContext() || !glx->xDisplay)
      return XR_ERROR_GRAPHICS_DEVICE_INVALID;
    s.stats.bindingKind = 2;
  } else {
    return XR_ERROR_GRAPHICS_DEVICE_INVALID;
  }
  // The handle is stored before any event is queued, because QueueState copies it. The flags of
  // the previous session are cleared next, so a second session starts without a begun frame or
  // attached action sets.
  s.session = *session = NewHandle<XrSession>();
  s.begun = s.frameBegun = s.exitRequested = s.attached = s.synced = false;
  ++s.stats.sessionsCreated;
  s.sessionState = XR_SESSION_STATE_IDLE;
  QueueState(XR_SESSION_STATE_IDLE);
  // READY is only queued, while sessionState stays IDLE. The game answers the event with
  // xrBeginSession, which moves the state on.
  QueueState(XR_SESSION_STATE_READY);
  return XR_SUCCESS;
}

// Also frees the textures of swapchains the game has not destroyed itself, so its GL context must
// still be current. Their handles are forgotten, and destroying such a swapchain afterwards gives
// XR_ERROR_HANDLE_INVALID. Actions and bindings stay, since they belong to the instance.
XrResult DestroySession(XrSession) {
  State& s = S();
  for (auto& [key, sc] : s.swapchains)
    glDeleteTextures(static_cast<GLsizei>(sc.textures.size()), sc.textures.data());
  s.swapchains.clear();
  s.spaces.clear();
  s.session = XR_NULL_HANDLE;
  s.sessionState = XR_SESSION_STATE_UNKNOWN;
  s.begun = false;
  return XR_SUCCESS;
}

// The state changes at once, but the game learns of it only when it polls the event. In between,
// the runtime already acts on the new state.
void Transition(XrSessionState st) {
  S().sessionState = st;
  QueueState(st);
}

XrResult BeginSession(XrSession, const XrSessionBeginInfo* info) {
  State& s = S();
  if (s.begun) return Misuse(XR_ERROR_SESSION_RUNNING);
  if (info->primaryViewConfigurationType != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
    return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
  s.begun = true;
  // The three steps are queued as separate events, while the state is FOCUSED by the time this
  // returns. Syncing actions therefore works straight after beginning, even before the events are
  // polled.
  Transition(XR_SESSION_STATE_SYNCHRONIZED);
  Transition(XR_SESSION_STATE_VISIBLE);
  Transition(XR_SESSION_STATE_FOCUSED);
  return XR_SUCCESS;
}

XrResult EndSession(XrSession) {
  State& s = S();
  if (!s.begun) return Misuse(XR_ERROR_SESSION_NOT_RUNNING);
  // A session can be ended only after a requested exit has put it in STOPPING. The full path is
  // FOCUSED, STOPPING, this call, IDLE, then EXITING because exitRequested is still set.
  if (s.sessionState != XR_SESSION_STATE_STOPPING) return Misuse(XR_ERROR_SESSION_NOT_STOPPING);
  s.begun = false;
  Transition(XR_SESSION_STATE_IDLE);
  if (s.exitRequested) Transition(XR_SESSION_STATE_EXITING);
  return XR_SUCCESS;
}

XrResult RequestExitSession(XrSession) {
  // The game's own request takes the same route as the headset's, so both produce the same events.
  TestXr_RequestExit();
  return XR_SUCCESS;
}

// --- Spaces ---

XrResult EnumerateReferenceSpaces(XrSession, uint32_t capacity, uint32_t* count,
                                  XrReferenceSpaceType* out) {
  return Fill(capacity, count, out, {XR_REFERENCE_SPACE_TYPE_VIEW, XR_REFERENCE_SPACE_TYPE_LOCAL});
}

XrResult CreateReferenceSpace(XrSession, const XrReferenceSpaceCreateInfo* info, XrSpace* space) {
  if (info->referenceSpaceType != XR_REFERENCE_SPACE_TYPE_VIEW &&
      info->referenceSpaceType != XR_REFERENCE_SPACE_TYPE_LOCAL)
    return XR_ERROR_REFERENCE_SPACE_UNSUPPORTED;
  *space = NewHandle<XrSpace>();
  // Only the type is remembered; the pose offset in the create info is not used, so a space sits
  // exactly at the head or at the local origin.
  S().spaces[Key(*space)] = info->referenceSpaceType;
  return XR_SUCCESS;
}

XrResult DestroySpace(XrSpace space) {
  S().spaces.erase(Key(space));
  return XR_SUCCESS;
}

struct Pose {
  glm::vec3 p{0};
  glm::quat q{1, 0, 0, 0};
};
// The pose of a space in local coordinates. A VIEW space follows the scripted head; LOCAL, and any
// handle not in the map, gives the identity pose.
Pose PoseOf(XrSpace space) {
  auto it = S().spaces.find(Key(space));
  if (it != S().spaces.end() && it->second == XR_REFERENCE_SPACE_TYPE_VIEW)
    return {S().headPosition, S().headOrientation};
  return {};
}
// `a` seen from `base`.
Pose Relative(const Pose& base, const Pose& a) {
  // Undoes the base's rotation on both the offset and the orientation. With an unrotated base at
  // (0, 1.6, 0), a pose at the origin comes out at (0, -1.6, 0).
  const glm::quat inv = glm::inverse(base.q);
  return {inv * (a.p - base.p), inv * a.q};
}
// XrPosef holds the orientation before the position, and its quaternion is x, y, z, w, unlike
// glm's constructor order.
XrPosef ToXr(const Pose& p) {
  return {{p.q.x, p.q.y, p.q.z, p.q.w}, {p.p.x, p.p.y, p.p.z}};
}

// The time argument is ignored: the head is wherever the test last put it, for past and predicted
// times alike.
XrResult LocateSpace(XrSpace space, XrSpace base, XrTime, XrSpaceLocation* out) {
  out->pose = ToXr(Relative(PoseOf(base), PoseOf(space)));
  out->locationFlags =
      XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT |
      XR_SPACE_LOCATION_POSITION_TRACKED_BIT | XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT;
  return XR_SUCCESS;
}

XrResult LocateViews(XrSession, const XrViewLocateInfo* info, XrViewState* state, uint32_t capacity,
                     uint32_t* count, XrView* views) {
  *count = 2;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < 2) return XR_ERROR_SIZE_INSUFFICIENT;
  const Pose base = PoseOf(info->space);
  for (int i = 0; i < 2; ++i) {
    // Eyes 64 mm apart, each frustum wider on its own side.
    const float side = i == 0 ? -1.0f : 1.0f;
    // The offset is rotated with the head, so the eyes stay on its own left-right axis. An
    // unturned head at the origin puts them at x = -0.032 and 0.032 in local space; in VIEW space
    // they are there whatever the head does.
    Pose eye{S().headPosition + S().headOrientation * glm::vec3(side * 0.032f, 0, 0),
             S().headOrientation};
    views[i].pose = ToXr(Relative(base, eye));
    // Angles in radians, in the order left, right, up, down; left and down are negative. The two
    // eyes mirror each other, so a game that swaps them or assumes a symmetric frustum gets a
    // different projection.
    views[i].fov = i == 0 ? XrFovf{-0.9f, 0.7f, 0.8f, -0.8f} : XrFovf{-0.7f, 0.9f, 0.8f, -0.8f};
  }
  state->viewStateFlags = XR_VIEW_STATE_POSITION_VALID_BIT | XR_VIEW_STATE_ORIENTATION_VALID_BIT |
                          XR_VIEW_STATE_POSITION_TRACKED_BIT |
                          XR_VIEW_STATE_ORIENTATION_TRACKED_BIT;
  return XR_SUCCESS;
}

// --- Swapchains ---

XrResult EnumerateSwapchainFormats(XrSession, uint32_t capacity, uint32_t* count, int64_t* out) {
  // OpenXR lists formats in order of preference, so the sRGB one comes first. CreateSwapchain
  // accepts these same two.
  return Fill<int64_t>(capacity, count, out, {GL_SRGB8_ALPHA8, GL_RGBA8});
}

XrResult CreateSwapchain(XrSession, const XrSwapchainCreateInfo* info, XrSwapchain* out) {
  if (info->format != GL_SRGB8_ALPHA8 && info->format != GL_RGBA8)
    return XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED;
  // Checked before any texture is made, so a refused swapchain leaves nothing to free.
  if (info->arraySize != 1 || info->faceCount != 1 || info->width == 0 || info->height == 0 ||
      info->width > 4096 || info->height > 4096)
    return XR_ERROR_VALIDATION_FAILURE;
  Swapchain sc;
  sc.width = static_cast<int>(info->width);
  sc.height = static_cast<int>(info->height);
  sc.textures.resize(3);
  glGenTextures(3, sc.textures.data());
  for (GLuint t : sc.textures) {
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info->format), sc.width, sc.height, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only mip level 0 exists. The default minification filter expects mipmaps, and the texture
    // would count as incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  *out = NewHandle<XrSwapchain>();
  S().swapchains[Key(*out)] = std::move(sc);
  return XR_SUCCESS;
}

XrResult DestroySwapchain(XrSwapchain swapchain) {
  auto it = S().swapchains.find(Key(swapchain));
  if (it == S().swapchains.end()) return XR_ERROR_HANDLE_INVALID;
  glDeleteTextures(static_cast<GLsizei>(it->second.textures.size()), it->second.textures.data());
  S().swapchains.erase(it);
  return XR_SUCCESS;
}

XrResult EnumerateSwapchainImages(XrSwapchain swapchain, uint32_t capacity, uint32_t* count,
                                  XrSwapchainImageBaseHeader* out) {
  const Swapchain& sc = S().swapchains.at(Key(swapchain));
  *count = static_cast<uint32_t>(sc.textures.size());
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < *count) return XR_ERROR_SIZE_INSUFFICIENT;
  // The caller must have set the type of its array elements first; the first one is checked before
  // the array is treated as OpenGL images. Only the image names are written then.
  if (out->type != XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR) return XR_ERROR_VALIDATION_FAILURE;
  auto* images = reinterpret_cast<XrSwapchainImageOpenGLKHR*>(out);
  for (uint32_t i = 0; i < *count; ++i) images[i].image = sc.textures[i];
  return XR_SUCCESS;
}

XrResult AcquireSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageAcquireInfo*,
                               uint32_t* index) {
  Swapchain& sc = S().swapchains.at(Key(swapchain));
  // One image at a time: a second acquire before the release is refused and counted.
  if (sc.acquired >= 0) return Misuse(XR_ERROR_CALL_ORDER_INVALID);
  sc.acquired = static_cast<int>(sc.next);
  // Images go round in turn: with three textures the indices are 0, 1, 2, 0. Clearing waited next
  // makes the wait compulsory again for each image.
  sc.next = (sc.next + 1) % sc.textures.size();
  sc.waited = false;
  *index = static_cast<uint32_t>(sc.acquired);
  return XR_SUCCESS;
}

XrResult WaitSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageWaitInfo*) {
  Swapchain& sc = S().swapchains.at(Key(swapchain));
  if (sc.acquired < 0) return Misuse(XR_ERROR_CALL_ORDER_INVALID);
  sc.waited = true;
  return XR_SUCCESS;
}

XrResult ReleaseSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageReleaseInfo*) {
  Swapchain& sc = S().swapchains.at(Key(swapchain));
  if (sc.acquired < 0 || !sc.waited) return Misuse(XR_ERROR_CALL_ORDER_INVALID);
  // The finished image stays on show until the next release, so EndFrame may be given a layer
  // without a new image having been drawn.
  sc.released = sc.acquired;
  sc.acquired = -1;
  return XR_SUCCESS;
}

// --- Frames ---

bool Visible() {
  const XrSessionState st = S().sessionState;
  return st == XR_SESSION_STATE_VISIBLE || st == XR_SESSION_STATE_FOCUSED;
}

// Advances the clock by one frame of about 11.1 ms, a 90 Hz display, without actually sleeping, so
// tests run at full speed. A session that is begun but not visible still gets its frames, with
// shouldRender off.
XrResult WaitFrame(XrSession, const XrFrameWaitInfo*, XrFrameState* state) {
  State& s = S();
  if (!s.begun) return Misuse(XR_ERROR_SESSION_NOT_RUNNING);
  s.time += 11'111'111;
  state->predictedDisplayTime = s.time;
  state->predictedDisplayPeriod = 11'111'111;
  state->shouldRender = Visible() ? XR_TRUE : XR_FALSE;
  ++s.stats.framesWaited;
  return XR_SUCCESS;
}

XrResult BeginFrame(XrSession, const XrFrameBeginInfo*) {
  State& s = S();
  if (!s.begun) return Misuse(XR_ERROR_SESSION_NOT_RUNNING);
  // Beginning again without an end is allowed: the earlier frame is dropped and the call returns
  // XR_FRAME_DISCARDED, a success code, so misuse is not counted.
  const bool discarded = s.frameBegun;
  s.frameBegun = true;
  return discarded ? XR_FRAME_DISCARDED : XR_SUCCESS;
}

// Mean brightness of the left and right half of a texture.
void Measure(GLuint texture, int w, int h, float& left, float& right) {
  // Four bytes per pixel with rows tightly packed, which the index computed in the loop relies on.
  // The read needs the game's GL context to be current.
  std::vector<unsigned char> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  double sum[2] = {0, 0};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 4];
      sum[x < w / 2 ? 0 : 1] += (p[0] + p[1] + p[2]) / 3.0;
    }
  }
  // Pixels in one half: a 640 x 240 image gives 320 * 240 = 76800. A pure red pixel adds 255 / 3 =
  // 85 to its half, so a half filled with red averages 85.
  const double half = static_cast<double>(w / 2) * h;
  left = static_cast<float>(sum[0] / half);
  right = static_cast<float>(sum[1] / half);
}

XrResult EndFrame(XrSession, const XrFrameEndInfo* info) {
  State& s = S();
  if (!s.frameBegun) return Misuse(XR_ERROR_CALL_ORDER_INVALID);
  // The frame is closed and counted before the layers are looked at, so a rejected layer does not
  // leave it open. Ending with no layers is valid and only adds to framesEnded.
  s.frameBegun = false;
  ++s.stats.framesEnded;
  if (info->layerCount == 0) return XR_SUCCESS;
  if (info->layerCount != 1 || info->layers[0]->type != XR_TYPE_COMPOSITION_LAYER_PROJECTION)
    return XR_ERROR_LAYER_INVALID;
  const auto* layer = reinterpret_cast<const XrCompositionLayerProjection*>(info->layers[0]);
  if (layer->viewCount != 2) return XR_ERROR_VALIDATION_FAILURE;
  const XrSwapchainSubImage& a = layer->views[0].subImage;
  const XrSwapchainSubImage& b = layer->views[1].subImage;
  auto it = s.swapchains.find(Key(a.swapchain));
  // A layer must show a swapchain that has released at least one image; otherwise there is no
  // picture to measure. The swapchain of the left view is the one looked up.
  if (it == s.swapchains.end() || it->second.released < 0) return Misuse(XR_ERROR_LAYER_INVALID);
  const Swapchain& sc = it->second;
  ++s.stats.framesWithLayer;
  s.stats.lastViewCount = static_cast<int>(layer->viewCount);
  s.stats.swapchainWidth = sc.width;
  s.stats.swapchainHeight = sc.height;
  // Both views have to share one swapchain and split it at the middle. For 640 x 240 that means
  // the left rectangle starts at x 0 and the right at x 320, each 320 wide and 240 high.
  s.stats.viewsSideBySide =
      a.swapchain == b.swapchain && a.imageRect.offset.x == 0 &&
      a.imageRect.extent.width == sc.width / 2 && b.imageRect.offset.x == sc.width / 2 &&
      b.imageRect.extent.width == sc.width / 2 && a.imageRect.extent.height == sc.height &&
      b.imageRect.extent.height == sc.height;
  Measure(sc.textures[static_cast<size_t>(sc.released)], sc.width, sc.height, s.stats.leftMean,
          s.stats.rightMean);
  return XR_SUCCESS;
}

// --- Actions ---

XrResult CreateActionSet(XrInstance, const XrActionSetCreateInfo*, XrActionSet* set) {
  *set = NewHandle<XrActionSet>();
  return XR_SUCCESS;
}

XrResult DestroyActionSet(XrActionSet) {
  return XR_SUCCESS;
}

XrResult CreateAction(XrActionSet, const XrActionCreateInfo* info, XrAction* action) {
  *action = NewHandle<XrAction>();
  S().actions[Key(*action)] = {info->actionType, info->actionName};
  return XR_SUCCESS;
}

XrResult DestroyAction(XrAction action) {
  S().actions.erase(Key(action));
  return XR_SUCCESS;
}

XrResult SuggestBindings(XrInstance, const XrInteractionProfileSuggestedBinding* b) {
  State& s = S();
  if (b->interactionProfile == XR_NULL_PATH || b->interactionProfile > s.paths.size())
    return XR_ERROR_PATH_INVALID;
  // Only the controller this headset has is taken; the rest is accepted and ignored.
  if (s.paths[b->interactionProfile - 1] != kProfile) return XR_SUCCESS;
  for (uint32_t i = 0; i < b->countSuggestedBindings; ++i) {
    const XrActionSuggestedBinding& x = b->suggestedBindings[i];
    // Paths are one-based, so zero and anything beyond the list size are rejected before the
    // lookup.
    if (x.binding == XR_NULL_PATH || x.binding > s.paths.size()) return XR_ERROR_PATH_INVALID;
    // Bindings are added to those already there, so one action can have several inputs, such as
    // the trigger on both hands.
    s.bindings[Key(x.action)].push_back(s.paths[x.binding - 1]);
  }
  return XR_SUCCESS;
}

XrResult AttachActionSets(XrSession, const XrSessionActionSetsAttachInfo*) {
  // OpenXR allows one attach per session; creating a session clears the flag.
  if (S().attached) return Misuse(XR_ERROR_ACTIONSETS_ALREADY_ATTACHED);
  S().attached = true;
  return XR_SUCCESS;
}

XrResult SyncActions(XrSession, const XrActionsSyncInfo*) {
  State& s = S();
  if (!s.attached) return Misuse(XR_ERROR_ACTIONSET_NOT_ATTACHED);
  // Without focus the game gets no input: clearing synced makes every action read inactive.
  // XR_SESSION_NOT_FOCUSED is a success code, so this is not counted as misuse.
  if (s.sessionState != XR_SESSION_STATE_FOCUSED) {
    s.synced = false;
    return XR_SESSION_NOT_FOCUSED;
  }
  // An absent controller still syncs successfully, but its actions then read as inactive.
  s.synced = s.present;
  s.sTrigger = s.trigger;
  s.sClick = s.padClick;
  s.sTouch = s.padTouch;
  s.sBack = s.back;
  s.sPad = s.pad;
  return XR_SUCCESS;
}

// The bound inputs of an action, read through the Go controller's paths on either hand.
bool BoundTo(XrAction action, const char* input) {
  auto it = S().bindings.find(Key(action));
  if (it == S().bindings.end()) return false;
  for (const std::string& path : it->second) {
    // Everything from "/input/" on must be equal, so the hand in front does not matter. An action
    // bound to "/input/trackpad/click" does not match "/input/trackpad", which keeps the pad's
    // position apart from its click.
    const size_t at = path.find("/input/");
    if (at != std::string::npos && path.compare(at, std::string::npos, input) == 0) return true;
  }
  return false;
}

XrResult GetBoolean(XrSession, const XrActionStateGetInfo* get, XrActionStateBoolean* out) {
  State& s = S();
  auto it = s.actions.find(Key(get->action));
  if (it == s.actions.end()) return XR_ERROR_HANDLE_INVALID;
  if (it->second.type != XR_ACTION_TYPE_BOOLEAN_INPUT) return XR_ERROR_ACTION_TYPE_MISMATCH;
  bool active = false, value = false;
  // Reads the latched values, not the script, so repeated queries between two syncs agree.
  const std::pair<const char*, bool> inputs[] = {{"/input/trigger/click", s.sTrigger},
                                                 {"/input/trackpad/click", s.sClick},
                                                 {"/input/trackpad/touch", s.sTouch},
                                                 {"/input/back/click", s.sBack}};
  for (const auto& [input, v] : inputs) {
    if (BoundTo(get->action, input)) {
      active = s.synced;
      // Several bound inputs are combined with or: bound to trigger and trackpad click, the action
      // is on when either is pressed. Without a valid sync it stays off.
      value = value || (s.synced && v);
    }
  }
  out->currentState = value ? XR_TRUE : XR_FALSE;
  out->isActive = active ? XR_TRUE : XR_FALSE;
  // Fixed at false, so a press can be told from a hold only by comparing successive readings of
  // currentState.
  out->changedSinceLastSync = XR_FALSE;
  out->lastChangeTime = s.time;
  return XR_SUCCESS;
}

XrResult GetVector2f(XrSession, const XrActionStateGetInfo* get, XrActionStateVector2f* out) {
  State& s = S();
  auto it = s.actions.find(Key(get->action));
  if (it == s.actions.end()) return XR_ERROR_HANDLE_INVALID;
  if (it->second.type != XR_ACTION_TYPE_VECTOR2F_INPUT) return XR_ERROR_ACTION_TYPE_MISMATCH;
  // An inactive action reports (0, 0) instead of the last pad position.
  const bool active = s.synced && BoundTo(get->action, "/input/trackpad");
  out->isActive = active ? XR_TRUE : XR_FALSE;
  out->currentState = active ? XrVector2f{s.sPad.x, s.sPad.y} : XrVector2f{0, 0};
  out->changedSinceLastSync = XR_FALSE;
  out->lastChangeTime = s.time;
  return XR_SUCCESS;
}

// --- Dispatch ---

XrResult XRAPI_CALL GetInstanceProcAddr(XrInstance instance, const char* name,
                                        PFN_xrVoidFunction* function);

// Maps an OpenXR name to its implementation. All signatures are cast to one function pointer type,
// and the caller casts back to the type belonging to the name.
struct Entry {
  const char* name;
  PFN_xrVoidFunction fn;
};
// Adds the "xr" prefix to the first argument as text, so the public name can differ from the
// function: SuggestInteractionProfileBindings leads to SuggestBindings.
#define HUSH_FN(n, f) \
  { "xr" #n, reinterpret_cast<PFN_xrVoidFunction>(&(f)) }
// The loader can reach a function only through this table, so a new entry point has to be added
// here as well.
const Entry kEntries[] = {
    HUSH_FN(GetInstanceProcAddr, GetInstanceProcAddr),
    HUSH_FN(EnumerateInstanceExtensionProperties, EnumerateInstanceExtensionProperties),
    HUSH_FN(CreateInstance, CreateInstance),
    HUSH_FN(DestroyInstance, DestroyInstance),
    HUSH_FN(GetInstanceProperties, GetInstanceProperties),
    HUSH_FN(ResultToString, ResultToString),
    HUSH_FN(StructureTypeToString, StructureTypeToString),
    HUSH_FN(PollEvent, PollEvent),
    HUSH_FN(StringToPath, StringToPath),
    HUSH_FN(PathToString, PathToString),
    HUSH_FN(GetSystem, GetSystem),
    HUSH_FN(GetSystemProperties, GetSystemProperties),
    HUSH_FN(EnumerateViewConfigurations, EnumerateViewConfigurations),
    HUSH_FN(GetViewConfigurationProperties, GetViewConfigurationProperties),
    HUSH_FN(EnumerateViewConfigurationViews, EnumerateViewConfigurationViews),
    HUSH_FN(EnumerateEnvironmentBlendModes, EnumerateEnvironmentBlendModes),
    HUSH_FN(GetOpenGLGraphicsRequirementsKHR, GetOpenGLGraphicsRequirements),
    HUSH_FN(CreateSession, CreateSession),
    HUSH_FN(DestroySession, DestroySession),
    HUSH_FN(BeginSession, BeginSession),
    HUSH_FN(EndSession, EndSession),
    HUSH_FN(RequestExitSession, RequestExitSession),
    HUSH_FN(EnumerateReferenceSpaces, EnumerateReferenceSpaces),
    HUSH_FN(CreateReferenceSpace, CreateReferenceSpace),
    HUSH_FN(DestroySpace, DestroySpace),
    HUSH_FN(LocateSpace, LocateSpace),
    HUSH_FN(LocateViews, LocateViews),
    HUSH_FN(EnumerateSwapchainFormats, EnumerateSwapchainFormats),
    HUSH_FN(CreateSwapchain, CreateSwapchain),
    HUSH_FN(DestroySwapchain, DestroySwapchain),
    HUSH_FN(EnumerateSwapchainImages, EnumerateSwapchainImages),
    HUSH_FN(AcquireSwapchainImage, AcquireSwapchainImage),
    HUSH_FN(WaitSwapchainImage, WaitSwapchainImage),
    HUSH_FN(ReleaseSwapchainImage, ReleaseSwapchainImage),
    HUSH_FN(WaitFrame, WaitFrame),
    HUSH_FN(BeginFrame, BeginFrame),
    HUSH_FN(EndFrame, EndFrame),
    HUSH_FN(CreateActionSet, CreateActionSet),
    HUSH_FN(DestroyActionSet, DestroyActionSet),
    HUSH_FN(CreateAction, CreateAction),
    HUSH_FN(DestroyAction, DestroyAction),
    HUSH_FN(SuggestInteractionProfileBindings, SuggestBindings),
    HUSH_FN(AttachSessionActionSets, AttachActionSets),
    HUSH_FN(SyncActions, SyncActions),
    HUSH_FN(GetActionStateBoolean, GetBoolean),
    HUSH_FN(GetActionStateVector2f, GetVector2f),
};
#undef HUSH_FN

XrResult XRAPI_CALL GetInstanceProcAddr(XrInstance, const char* name,
                                        PFN_xrVoidFunction* function) {
  // The comparison is exact and case-sensitive. An unknown name gives a null pointer along with
  // the error, so the caller is not left with an old value.
  for (const Entry& e : kEntries) {
    if (std::strcmp(e.name, name) == 0) {
      *function = e.fn;
      return XR_SUCCESS;
    }
  }
  *function = nullptr;
  return XR_ERROR_FUNCTION_UNSUPPORTED;
}

}  // namespace

extern "C" {

// The loader looks this symbol up by name in the runtime library, hence the C linkage and default
// visibility.
__attribute__((visibility("default"))) XrResult xrNegotiateLoaderRuntimeInterface(
    const XrNegotiateLoaderInfo* loader, XrNegotiateRuntimeRequest* request) {
  // Only interface version 1 is spoken, so the loader's range has to include it: 1 to 1 passes, 2
  // to 3 fails. The reply is untouched on failure.
  if (!loader || !request || loader->structType != kLoaderInfo ||
      request->structType != kRuntimeRequest || loader->minInterfaceVersion > 1 ||
      loader->maxInterfaceVersion < 1 || loader->minApiVersion > XR_CURRENT_API_VERSION)
    return XR_ERROR_INITIALIZATION_FAILED;
  request->runtimeInterfaceVersion = 1;
  request->runtimeApiVersion = XR_CURRENT_API_VERSION;
  // From here on the loader obtains every other function through this pointer.
  request->getInstanceProcAddr = &GetInstanceProcAddr;
  return XR_SUCCESS;
}

// Restores the script, the bindings and the figures, but leaves the instance, session, handles and
// clock as they are. Called after the game has suggested its bindings, it would leave all its
// actions inactive.
__attribute__((visibility("default"))) void TestXr_Reset() {
  State& s = S();
  s.headPosition = glm::vec3(0);
  s.headOrientation = glm::quat(1, 0, 0, 0);
  s.present = true;
  s.trigger = s.padClick = s.padTouch = s.back = false;
  s.pad = glm::vec2(0);
  s.bindings.clear();
  s.stats = TestXrStats{};
}

__attribute__((visibility("default"))) void TestXr_SetHead(float px, float py, float pz, float qx,
                                                           float qy, float qz, float qw) {
  S().headPosition = glm::vec3(px, py, pz);
  // The arguments come as x, y, z, w and are reordered for glm. Normalizing lets a test pass a
  // rough quaternion without scaling the eye offsets and poses derived from it.
  S().headOrientation = glm::normalize(glm::quat(qw, qx, qy, qz));
}

// Sets the script only; SyncActions copies it. A press that is set and cleared between two syncs
// is never seen by the game.
__attribute__((visibility("default"))) void TestXr_SetController(int present, int trigger,
                                                                 int padClick, int padTouch,
                                                                 int back, float padX, float padY) {
  State& s = S();
  s.present = present != 0;
  s.trigger = trigger != 0;
  s.padClick = padClick != 0;
  s.padTouch = padTouch != 0;
  s.back = back != 0;
  s.pad = glm::vec2(padX, padY);
}

__attribute__((visibility("default"))) void TestXr_RequestExit() {
  State& s = S();
  if (!s.session) return;
  s.exitRequested = true;
  // A running session has to go through STOPPING so that the game can end it, and EndSession then
  // adds EXITING. One that was never begun goes to EXITING directly. Without a session nothing
  // happens.
  if (s.begun) {
    Transition(XR_SESSION_STATE_STOPPING);
  } else {
    Transition(XR_SESSION_STATE_EXITING);
  }
}

__attribute__((visibility("default"))) void TestXr_LoseSession() {
  // The session stays begun, so frames are still accepted, but shouldRender turns off and syncs
  // report no focus. It is not in STOPPING, so ending it would count as misuse; destroying it is
  // the way out.
  if (S().session) Transition(XR_SESSION_STATE_LOSS_PENDING);
}

__attribute__((visibility("default"))) void TestXr_GetStats(TestXrStats* out) {
  *out = S().stats;
  // The state is filled in here, at the time of asking, because the stored figures do not track
  // it.
  out->sessionState = S().session ? static_cast<int>(S().sessionState) : 0;
}
}
