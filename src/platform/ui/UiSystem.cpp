/*
 * Turns the registered canvases into lists of elements, sends mouse, touch and gaze pointers to
 * the components under them, and emits the quads that draw it all. Layout flattens each canvas's
 * object tree into `entries_`, `nodes_` and `elements_`, and ComputeRects fills in their rects.
 * The order of `elements_` is shared by both users: drawing walks it forwards and HitTest
 * backwards, so what is drawn last is hit first. HitTest and the pointer methods read these lists
 * as they stand, so a Layout must come before them; the public queries run one when this frame has
 * had none.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeOf.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInteractive.h"

namespace hush {

namespace {

// Pointer ids below zero are not fingers: the mouse is -1 and GazeClick uses -2. OfferHeldTouches
// relies on the sign to skip both.
constexpr int kMousePointer = -1;

// Edges count as inside, so a point on the border shared by two elements hits whichever is tested
// first.
bool Inside(const Vec2& p, const Vec2& min, const Vec2& max) {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

// The interactive component that owns a hit: on the object or an ancestor below the canvas.
UiInteractive* InteractiveOf(GameObject* o, const GameObject* canvasObject) {
  // The search starts at the hit object itself and the nearest enabled component wins, so a
  // picture or label inside a button passes its hit up to that button.
  for (GameObject* x = o; x; x = x->parent()) {
    for (size_t i = 0; i < x->componentCount(); ++i) {
      auto* ui = dynamic_cast<UiInteractive*>(x->component(i));
      if (ui && ui->isActiveAndEnabled()) return ui;
    }
    // Checked after the components, so a component on the canvas object itself can still be the
    // owner.
    if (x == canvasObject) break;
  }
  return nullptr;
}

// The walk starts at the parent, so a canvas does not find itself. Layout gives a nested canvas no
// entry of its own; its graphics are collected as part of the outer canvas.
bool HasCanvasAbove(const GameObject& o) {
  for (const GameObject* p = o.parent(); p; p = p->parent()) {
    if (p->GetComponent<Canvas>()) return true;
  }
  return false;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : EngineSystem(engine), fonts_(std::make_unique<FontCache>()) {
  // Made now, not mid-frame: a facility created inside a phase would shift the phase's order.
  engine.System<InputSystem>();
  entries_.reserve(8);
  elements_.reserve(256);
  pointers_.reserve(8);
}

// Defined here, where FontCache is a complete type, because the unique_ptr must be able to delete
// it.
UiSystem::~UiSystem() = default;

// Registering twice has no effect. The order of registration matters: it decides which of two
// screen canvases with equal `sortingOrder` is drawn on top.
void UiSystem::Register(Canvas* c) {
  for (const Ref<Canvas>& r : canvases_) {
    if (r.get() == c) return;
  }
  canvases_.emplace_back(c);
}

// Empty refs are swept out in the same pass.
void UiSystem::Unregister(Canvas* c) {
  std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
}

// Rebuilds every list from nothing. The graphics of one canvas end up as one unbroken range of
// `elements_`, parents before their children, so a child is drawn over its parent.
void UiSystem::Layout() {
  entries_.clear();
  nodes_.clear();
  elements_.clear();
  screenOrder_.clear();
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.get();
    if (!c || !c->isActiveAndEnabled() || HasCanvasAbove(c->gameObject())) continue;
    CanvasEntry e;
    e.canvas = c;
    const int index = static_cast<int>(entries_.size());
    e.firstElement = static_cast<int>(elements_.size());
    entries_.push_back(e);
    GameObject& o = c->gameObject();
    for (size_t i = 0; i < o.componentCount(); ++i) {
      Component* comp = o.component(i);
      // Graphics on the canvas object itself have no node; -1 makes ComputeRects give them the
      // canvas's whole rect.
      if (comp->type().IsA(&TypeOf<Graphic>()))
        elements_.push_back({static_cast<Graphic*>(comp), -1, {}, {}, index});
    }
    // Inactive objects are collected too, so switching a panel on shows it this frame.
    for (int i = 0; i < o.childCount(); ++i) Collect(*o.child(i), -1, index);
    // Known only after Collect has walked the subtree. If the first canvas has 3 graphics, its
    // range is 0..2 and the next canvas starts at 3.
    entries_[static_cast<size_t>(index)].elementCount =
        static_cast<int>(elements_.size()) - e.firstElement;
    if (!c->worldSpace()) screenOrder_.push_back(index);
  }
  // The sort must be stable so that equal orders keep their registration order: entries 0, 1, 2
  // with orders 0, 5, 0 give 0, 2, 1.
  std::stable_sort(screenOrder_.begin(), screenOrder_.end(), [&](int a, int b) {
    return entries_[static_cast<size_t>(a)].canvas->sortingOrder <
           entries_[static_cast<size_t>(b)].canvas->sortingOrder;
  });
  ComputeRects();
  laidOutFrame_ = engine().clock().frameCount();
}

// Adds the object's node before descending, so a parent's index is always lower than its
// children's. ComputeRects needs this to work in a single forward pass.
void UiSystem::Collect(GameObject& o, int parent, int canvas) {
  Node n;
  n.object = &o;
  n.parent = parent;
  const TypeInfo& rectType = TypeOf<RectTransform>();
  const TypeInfo& sliderType = TypeOf<Slider>();
  const TypeInfo& graphicType = TypeOf<Graphic>();
  const int self = static_cast<int>(nodes_.size());
  for (size_t i = 0; i < o.componentCount(); ++i) {
    Component* c = o.component(i);
    const TypeInfo& t = c->type();
    // RectTransform and Slider are matched by exact type, so a class derived from either is not
    // picked up here; graphics are matched through IsA.
    if (&t == &rectType) n.rect = static_cast<RectTransform*>(c);
    if (&t == &sliderType) n.slider = static_cast<Slider*>(c);
    if (t.IsA(&graphicType)) elements_.push_back({static_cast<Graphic*>(c), self, {}, {}, canvas});
  }
  nodes_.push_back(n);
  for (int i = 0; i < o.childCount(); ++i) Collect(*o.child(i), self, canvas);
}

// Refreshes rects and live flags without collecting objects again, which lets OnRender repeat it
// cheaply after the frame's changes.
void UiSystem::ComputeRects() {
  const DisplaySettings& d = engine().System<DisplaySettings>();
  screenW_ = std::max(1, d.width());
  screenH_ = std::max(1, d.height());
  for (CanvasEntry& e : entries_) {
    GameObject& o = e.canvas->gameObject();
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (e.canvas->worldSpace()) {
      const Vec2 size = rt ? rt->sizeDelta : Vec2(100, 100);
      const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
      // Puts the pivot at the origin of the object's own space: a size of 100 by 100 with a pivot
      // of 0.5 spans -50 to 50 on both axes.
      e.min = -pivot * size;
      e.max = e.min + size;
      e.model = o.transform().localToWorldMatrix();
    } else {
      // The floor keeps the later divisions by `scale` finite. At a scale of 2, a 1920x1080 screen
      // is 960x540 canvas units.
      e.scale = std::max(1e-3f, e.canvas->ScaleFactor(screenW_, screenH_));
      e.min = Vec2(0, 0);
      e.max = Vec2(static_cast<float>(screenW_), static_cast<float>(screenH_)) / e.scale;
    }
    if (rt) rt->SetRect(e.min, e.max);
  }
  for (size_t i = 0; i < nodes_.size(); ++i) {
    Node& n = nodes_[i];
    const CanvasEntry* e = nullptr;
    Vec2 pmin, pmax;
    if (n.parent >= 0) {
      const Node& p = nodes_[static_cast<size_t>(n.parent)];
      pmin = p.min;
      pmax = p.max;
    } else {
      // A top-level node: its canvas is the entry whose subtree holds the object.
      for (const CanvasEntry& c : entries_) {
        // Comparing direct parents is enough, since Layout starts Collect only on the children of
        // a canvas object.
        if (n.object->parent() == &c.canvas->gameObject()) e = &c;
      }
      pmin = e ? e->min : Vec2(0);
      pmax = e ? e->max : Vec2(0);
    }
    n.active = n.object->activeInHierarchy();
    // An object without a RectTransform passes its parent's rect on to its children unchanged.
    n.min = pmin;
    n.max = pmax;
    if (!n.active) continue;
    // Must run before the nodes below the slider are computed, so that a fill or handle among its
    // descendants is placed for the current value in this same pass.
    if (n.slider) n.slider->UpdateVisuals();
    if (n.rect) {
      const Vec3& ls = n.object->transform().localScale();
      n.rect->Compute(pmin, pmax, Vec2(ls.x, ls.y));
      n.min = n.rect->rectMin();
      n.max = n.rect->rectMax();
    }
  }
  for (Element& e : elements_) {
    if (e.node < 0) {
      const CanvasEntry& c = entries_[static_cast<size_t>(e.canvas)];
      e.min = c.min;
      e.max = c.max;
      e.live = e.graphic->isActiveAndEnabled();
      continue;
    }
    const Node& n = nodes_[static_cast<size_t>(e.node)];
    e.min = n.min;
    e.max = n.max;
    e.live = n.active && e.graphic->isActiveAndEnabled();
  }
}

// Does not check that the point lies within the canvas, so a drag may go on outside it. For a
// world-space canvas it fails without a main camera, or when the ray runs parallel to the plane or
// meets it behind the origin; `out` is then left untouched.
bool UiSystem::ToCanvas(int canvas, const Vec2& pixels, Vec2& out) const {
  if (canvas < 0 || canvas >= static_cast<int>(entries_.size())) return false;
  const CanvasEntry& e = entries_[static_cast<size_t>(canvas)];
  if (!e.canvas->worldSpace()) {
    out = pixels / e.scale;
    return true;
  }
  Camera* cam = Camera::main(engine());
  if (!cam) return false;
  const ViewRay ray = cam->ScreenPointToRay(Vec3(pixels, 0));
  const Mat4 inv = glm::inverse(e.model);
  // In the canvas's own space its plane is z = 0. The origin takes w = 1 to be translated, the
  // direction w = 0 to be only turned and scaled. With an origin z of -10 and a direction z of 2,
  // t is 5.
  const Vec3 o = Vec3(inv * Vec4(ray.origin, 1.0f));
  const Vec3 dir = Vec3(inv * Vec4(ray.direction, 0.0f));
  if (std::fabs(dir.z) < 1e-7f) return false;
  const float t = -o.z / dir.z;
  if (t < 0) return false;
  out = Vec2(o + dir * t);
  return true;
}

// Screen canvases go first, topmost first, because they are drawn over the world. A raycast target
// ends the search even if no interactive component owns it, which leaves `target` null and blocks
// what lies below.
UiSystem::Hit UiSystem::HitTest(const Vec2& pixels) {
  Hit hit;
  for (auto it = screenOrder_.rbegin(); it != screenOrder_.rend(); ++it) {
    const CanvasEntry& e = entries_[static_cast<size_t>(*it)];
    const Vec2 p = pixels / e.scale;
    // The index is compared and then decremented, so a range starting at 3 with 2 elements visits
    // 4, then 3.
    for (int i = e.firstElement + e.elementCount; i-- > e.firstElement;) {
      const Element& el = elements_[static_cast<size_t>(i)];
      // Alpha is not tested: a fully transparent graphic is skipped by OnRender but still catches
      // pointers.
      if (!el.live || !el.graphic->raycastTarget || !Inside(p, el.min, el.max)) continue;
      hit.any = true;
      hit.object = &el.graphic->gameObject();
      hit.target = InteractiveOf(hit.object, &e.canvas->gameObject());
      hit.canvas = *it;
      hit.canvasPos = p;
      return hit;
    }
  }
  // Then the world-space canvases along the camera's ray through the point: nearest wins.
  Camera* cam = Camera::main(engine());
  if (!cam) return hit;
  const ViewRay ray = cam->ScreenPointToRay(Vec3(pixels, 0));
  float best = 1e30f;
  for (int c = 0; c < static_cast<int>(entries_.size()); ++c) {
    const CanvasEntry& e = entries_[static_cast<size_t>(c)];
    if (!e.canvas->worldSpace() || e.elementCount == 0) continue;
    const Mat4 inv = glm::inverse(e.model);
    const Vec3 o = Vec3(inv * Vec4(ray.origin, 1.0f));
    const Vec3 dir = Vec3(inv * Vec4(ray.direction, 0.0f));
    if (std::fabs(dir.z) < 1e-7f) continue;
    // The direction is not normalised after the transform, so t stays the parameter of the world
    // ray and can be compared between canvases of different scale.
    const float t = -o.z / dir.z;
    if (t < 0 || t >= best) continue;
    const Vec2 p(o + dir * t);
    for (int i = e.firstElement + e.elementCount; i-- > e.firstElement;) {
      const Element& el = elements_[static_cast<size_t>(i)];
      if (!el.live || !el.graphic->raycastTarget || !Inside(p, el.min, el.max)) continue;
      // Lowered only on a real hit, so a nearer canvas with nothing at this point does not hide
      // one behind it.
      best = t;
      hit.any = true;
      hit.object = &el.graphic->gameObject();
      hit.target = InteractiveOf(hit.object, &e.canvas->gameObject());
      hit.canvas = c;
      hit.canvasPos = p;
      break;
    }
  }
  return hit;
}

UiInteractive* UiSystem::InteractiveAt(const Vec2& pixels) {
  if (laidOutFrame_ != engine().clock().frameCount()) Layout();
  return HitTest(pixels).target;
}

GameObject* UiSystem::RaycastScreen(const Vec2& pixels) {
  if (laidOutFrame_ != engine().clock().frameCount()) Layout();
  return HitTest(pixels).object;
}

// Gives the centre of the element's rect in pixels, or the centre of its canvas when it has no
// RectTransform.
bool UiSystem::ScreenPointOf(const GameObject& element, Vec2& pixels) {
  if (laidOutFrame_ != engine().clock().frameCount()) Layout();
  if (!element.activeInHierarchy()) return false;
  for (int c = 0; c < static_cast<int>(entries_.size()); ++c) {
    const CanvasEntry& e = entries_[static_cast<size_t>(c)];
    const GameObject& root = e.canvas->gameObject();
    if (&element != &root && !element.IsChildOf(root)) continue;
    const RectTransform* rt = element.GetComponent<RectTransform>();
    const Vec2 center = rt ? rt->rectCenter() : (e.min + e.max) * 0.5f;
    if (!e.canvas->worldSpace()) {
      pixels = center * e.scale;
      return true;
    }
    Camera* cam = Camera::main(engine());
    if (!cam) return false;
    const Vec3 s = cam->WorldToScreenPoint(Vec3(e.model * Vec4(center, 0.0f, 1.0f)));
    if (s.z <= 0) return false;
    pixels = Vec2(s);
    return true;
  }
  return false;
}

// Works for screen canvases only; on false the outputs are not written.
bool UiSystem::ScreenRectOf(const GameObject& element, Vec2& min, Vec2& max, float& scale) {
  if (laidOutFrame_ != engine().clock().frameCount()) Layout();
  if (!element.activeInHierarchy()) return false;
  for (const CanvasEntry& e : entries_) {
    const GameObject& root = e.canvas->gameObject();
    if (&element != &root && !element.IsChildOf(root)) continue;
    if (e.canvas->worldSpace()) return false;
    const RectTransform* rt = element.GetComponent<RectTransform>();
    min = (rt ? rt->rectMin() : e.min) * e.scale;
    max = (rt ? rt->rectMax() : e.max) * e.scale;
    scale = e.scale;
    return true;
  }
  return false;
}

// Adds a slot for a new id, and a lifted pointer's slot is kept for reuse. Adding can move the
// array, so a Pointer* obtained earlier must not be used after a call with a new id.
UiSystem::Pointer* UiSystem::FindPointer(int id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  pointers_.push_back({id});
  return &pointers_.back();
}

void UiSystem::PointerDown(int id, const Vec2& pixels) {
  Pointer* p = FindPointer(id);
  // Without this the old target's `holders_` would never be counted down and held() would stay
  // true.
  if (p->live) PointerUp(id, p->pixels);  // a lost release: end the old press first
  const Hit h = HitTest(pixels);
  p->live = true;
  p->pixels = pixels;
  p->canvas = h.canvas;
  p->target.Reset();
  // A press on a non-interactable element leaves the pointer live without a target, so its moves
  // and release reach nobody.
  if (h.target && h.target->interactable) {
    p->target = h.target;
    ++h.target->holders_;
    h.target->OnPointerDown(h.canvasPos);
  }
}

void UiSystem::PointerMove(int id, const Vec2& pixels) {
  Pointer* p = FindPointer(id);
  if (!p->live) return;
  // Stored even without a target, because OfferHeldTouches tests the latest position.
  p->pixels = pixels;
  Vec2 c;
  if (UiInteractive* t = p->target.get(); t && ToCanvas(p->canvas, pixels, c)) t->OnPointerDrag(c);
}

void UiSystem::PointerUp(int id, const Vec2& pixels) {
  Pointer* p = FindPointer(id);
  if (!p->live) return;
  // State is cleared and the holder count lowered before the callback, so held() inside
  // OnPointerUp is true only if another pointer still holds the element.
  p->live = false;
  UiInteractive* t = p->target.get();
  p->target.Reset();
  if (!t) return;
  --t->holders_;
  const bool over = HitTest(pixels).target == t;
  Vec2 c(0);
  // The result may be ignored: if the conversion fails, the release is still delivered, with the
  // position (0, 0).
  ToCanvas(p->canvas, pixels, c);
  t->OnPointerUp(c, over);
}

// Gives fingers that are down but hold nothing to the component now under them, as a fresh press.
// The forced Layout lets it find controls that appeared after the finger landed.
void UiSystem::OfferHeldTouches() {
  Layout();
  for (Pointer& p : pointers_) {
    if (p.id < 0 || !p.live || p.target) continue;
    const Hit h = HitTest(p.pixels);
    if (!h.target || !h.target->interactable) continue;
    p.canvas = h.canvas;
    p.target = h.target;
    ++h.target->holders_;
    h.target->OnPointerDown(h.canvasPos);
  }
}

void UiSystem::GazeClick() {
  UiInteractive* t = gazeTarget_.get();
  if (!t || !t->interactable) return;
  Camera* cam = Camera::main(engine());
  if (!cam) return;
  const Vec2 center(static_cast<float>(cam->pixelWidth()) * 0.5f,
                    static_cast<float>(cam->pixelHeight()) * 0.5f);
  // The press runs its own hit test at the centre. An id of its own keeps the click from ending a
  // mouse press in progress.
  PointerDown(-2, center);
  PointerUp(-2, center);
}

void UiSystem::OnFrameBegin() {
  Layout();
  InputSystem& in = engine().System<InputSystem>();
  Vec2 mouse = in.mousePosition();
  if (in.cursorLocked())
    mouse = Vec2(static_cast<float>(screenW_), static_cast<float>(screenH_)) * 0.5f;
  if (in.GetMouseButtonDown(0)) {
    PointerDown(kMousePointer, mouse);
  } else if (in.GetMouseButton(0)) {
    PointerMove(kMousePointer, mouse);
  }
  // Not an else branch, so a press and release within the same frame are both delivered.
  if (in.GetMouseButtonUp(0)) PointerUp(kMousePointer, mouse);
  for (int i = 0; i < in.touchCount(); ++i) {
    const Touch& t = in.GetTouch(i);
    switch (t.phase) {
      case TouchPhase::Began:
        PointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // Stationary touches send a drag too, which keeps the promise of one per frame while held.
        PointerMove(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        PointerUp(t.fingerId, t.position);
        break;
    }
  }
  gazeTarget_.Reset();
  if (gaze_) {
    if (Camera* cam = Camera::main(engine())) {
      const Vec3 s = Vec3(cam->pixelWidth() * 0.5f, cam->pixelHeight() * 0.5f, 0);
      const Hit h = HitTest(Vec2(s));
      if (h.target) gazeTarget_ = h.target;
    }
  }
}

void UiSystem::DrawText(Text& t, const Element& e, const CanvasEntry& c, RenderSystem& rs) {
  if (!rs.hasDevice() || t.text.empty()) return;
  const float scale = c.canvas->worldSpace() ? 1.0f : c.scale;
  // Text is rendered at its final pixel size to stay sharp: a font size of 14 at scale 1.5 gives
  // 21.
  const int pixelSize =
      std::clamp(static_cast<int>(std::lround(static_cast<float>(t.fontSize) * scale)), 1, 600);
  // At least 1, because 0 would switch wrapping off.
  const int wrapWidth =
      t.wrap ? std::max(1, static_cast<int>(std::lround((e.max.x - e.min.x) * scale))) : 0;
  // Colour and alignment are absent here because they are applied to the quad and need no new
  // picture.
  if (t.texture_ == 0 || t.renderedText_ != t.text || t.renderedFont_ != t.font ||
      t.renderedSize_ != pixelSize || t.renderedWrap_ != wrapWidth) {
    Image img;
    // The remembered values stay as they were, so the next frame tries again.
    if (!fonts_->Render(t.font, pixelSize, t.text, wrapWidth, img)) return;
    // Needs the old `renderedText_`, so it must come before the update below; a mere change of
    // size then does not repeat the warning.
    if (t.text.size() > FontCache::kMaxTextBytes && t.renderedText_ != t.text) {
      log::Warning("Text on {}: {} bytes, drawn up to {}", t.gameObject().path(), t.text.size(),
                   FontCache::kMaxTextBytes);
    }
    if (t.texture_ == 0) t.texture_ = rs.CreateDynamicTexture();
    rs.UpdateDynamicTexture(t.texture_, img);
    t.texWidth_ = img.width;
    t.texHeight_ = img.height;
    t.renderedText_ = t.text;
    t.renderedFont_ = t.font;
    t.renderedSize_ = pixelSize;
    t.renderedWrap_ = wrapWidth;
  }
  const Vec2 size(static_cast<float>(t.texWidth_) / scale,
                  static_cast<float>(t.texHeight_) / scale);
  // The nine anchors form a 3 by 3 grid: LowerCenter is 7, so column 1 and row 2.
  const int a = std::clamp(static_cast<int>(t.alignment), 0, 8);
  const int col = a % 3, row = a / 3;
  Vec2 min;
  // In a rect from 0 to 100, a picture 40 wide starts at 0, 30 or 60. One larger than the rect is
  // not clipped and sticks out.
  min.x = col == 0 ? e.min.x : col == 1 ? (e.min.x + e.max.x - size.x) * 0.5f : e.max.x - size.x;
  // y grows upwards, so the upper row is measured down from `max.y`.
  min.y = row == 0 ? e.max.y - size.y : row == 1 ? (e.min.y + e.max.y - size.y) * 0.5f : e.min.y;
  UiQuad q;
  const float out = c.canvas->worldSpace() ? 1.0f : c.scale;
  q.min = min * out;
  q.max = (min + size) * out;
  q.color = t.color;
  q.dynamicTexture = t.texture_;
  rs.uiDrawList().Add(q);
}

void UiSystem::OnRender() {
  // Quads are made even without a window (cheap), so headless figures match a real frame.
  RenderSystem* rs = engine().FindSystem<RenderSystem>();
  if (!rs) return;
  // Same objects as at the frame's start; only their places and switches may have changed.
  if (laidOutFrame_ == engine().clock().frameCount()) {
    // Picks up movement since the last Layout; an object added after it is not drawn until the
    // next one.
    ComputeRects();
  } else {
    Layout();
  }
  UiDrawList& dl = rs->uiDrawList();
  auto drawCanvas = [&](int index) {
    const CanvasEntry& c = entries_[static_cast<size_t>(index)];
    const bool world = c.canvas->worldSpace();
    dl.BeginCanvas(world, c.model, c.canvas->gameObject().layer());
    // World quads stay in canvas units and are placed by the model matrix; screen quads are
    // converted to pixels here.
    const float s = world ? 1.0f : c.scale;
    for (int i = c.firstElement; i < c.firstElement + c.elementCount; ++i) {
      const Element& e = elements_[static_cast<size_t>(i)];
      if (!e.live || e.graphic->color.w <= 0.0f) continue;
      if (auto* img = dynamic_cast<UiImage*>(e.graphic)) {
        UiQuad q;
        q.min = e.min * s;
        q.max = e.max * s;
        const float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
        if (fill <= 0.0f) continue;
        // The quad and its texture range shrink together, so the picture is cut, not squeezed:
        // 10..110 at a fill of 0.25 becomes 10..35.
        q.max.x = q.min.x + (q.max.x - q.min.x) * fill;
        q.uvMax.x = fill;
        q.color = img->color;
        q.texture = img->sprite;
        dl.Add(q);
      } else if (auto* text = dynamic_cast<Text*>(e.graphic)) {
        DrawText(*text, e, c, *rs);
      }
    }
  };
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
    if (entries_[static_cast<size_t>(i)].canvas->worldSpace()) drawCanvas(i);
  }
  // Screen canvases follow the world-space ones, in ascending `sortingOrder`, the reverse of the
  // order in which HitTest tries them.
  for (int i : screenOrder_) drawCanvas(i);
}

}  // namespace hush
