#pragma once
// The canvases: lays out their elements each frame, routes pointers (mouse, touches, gaze) to
// the topmost element under them, and hands the renderer the quads to draw (order 800, before
// the renderer). Screen coordinates are pixels from the bottom-left.

#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Object.h"
#include "platform/ui/UiInteractive.h"

namespace hush {

class Canvas;
class FontCache;
class GameObject;
class Graphic;
class RectTransform;
class Text;
class UiInteractive;

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  int order() const override { return 800; }
  /// Layout and pointer routing, after the input system sampled the frame.
  void OnFrameBegin() override;
  /// Quads for the renderer.
  void OnRender() override;

  void Register(Canvas* c);
  void Unregister(Canvas* c);

  /// The element that takes a pointer at `pixels`: the interactive component of the topmost
  /// raycast target there (null when nothing takes it, or something inert covers it).
  UiInteractive* InteractiveAt(const Vec2& pixels);
  /// The topmost raycast target's object at `pixels`, or null.
  GameObject* RaycastScreen(const Vec2& pixels);
  /// Centre of an element's rect in screen pixels; false when it is not on a live canvas or
  /// not in front of the main camera.
  bool ScreenPointOf(const GameObject& element, Vec2& pixels);
  /// An element's rect on a screen-space canvas in pixels, and the canvas's pixels per unit;
  /// false when it is on no live screen-space canvas.
  bool ScreenRectOf(const GameObject& element, Vec2& min, Vec2& max, float& scale);

  /// Gaze pointing (phone VR): the centre of the main camera's view points at world-space
  /// canvases.
  void SetGazeEnabled(bool on) { gaze_ = on; }
  bool gazeEnabled() const { return gaze_; }
  /// What the gaze points at this frame, or null.
  UiInteractive* gazeTarget() const { return gazeTarget_.get(); }
  /// Presses and releases the gaze target (a tap, or the dwell time ran out).
  void GazeClick();
  /// Hands each finger held on nothing to the element under it now, as if it went down there:
  /// controls shown in answer to a touch take the very touch that woke them. Lays the canvases
  /// out afresh first.
  void OfferHeldTouches();

  /// Graphics laid out in the last pass (for figures and tests).
  int elementCount() const { return static_cast<int>(elements_.size()); }

 private:
  struct CanvasEntry {
    Canvas* canvas = nullptr;
    float scale = 1;   // pixels per canvas unit (screen canvases)
    Mat4 model{1.0f};  // canvas units to world (world canvases)
    Vec2 min{0, 0}, max{0, 0};
    int firstElement = 0, elementCount = 0;
  };
  // One object under a canvas, in drawing order; parents come before their children.
  struct Node {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    class Slider* slider = nullptr;
    int parent = -1;  // node index, -1: the canvas itself
    Vec2 min{0, 0}, max{0, 0};
    bool active = false;
  };
  struct Element {
    Graphic* graphic = nullptr;
    int node = -1;  // -1: on the canvas object itself
    Vec2 min{0, 0}, max{0, 0};
    int canvas = 0;
    bool live = false;  // its object is active and it is enabled, this frame
  };
  struct Pointer {
    int id = 0;  // -1 mouse, else finger id
    bool live = false;
    Ref<UiInteractive> target;
    int canvas = -1;
    Vec2 pixels{0, 0};
  };
  struct Hit {
    bool any = false;  // some raycast target was hit
    UiInteractive* target = nullptr;
    int canvas = -1;
    Vec2 canvasPos{0, 0};
    GameObject* object = nullptr;
  };

  /// Collects canvases, nodes and graphics, then computes the rects.
  void Layout();
  void Collect(GameObject& o, int parent, int canvas);
  /// Recomputes rects from the collected nodes (objects may have moved or switched).
  void ComputeRects();
  Hit HitTest(const Vec2& pixels);
  bool ToCanvas(int canvas, const Vec2& pixels, Vec2& out) const;
  void PointerDown(int id, const Vec2& pixels);
  void PointerMove(int id, const Vec2& pixels);
  void PointerUp(int id, const Vec2& pixels);
  Pointer* FindPointer(int id);
  void DrawText(Text& t, const Element& e, const CanvasEntry& c, class RenderSystem& rs);

  std::unique_ptr<FontCache> fonts_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<CanvasEntry> entries_;
  std::vector<int> screenOrder_;  // screen canvases, bottom to top
  std::vector<Node> nodes_;
  std::vector<Element> elements_;
  std::vector<Pointer> pointers_;
  Ref<UiInteractive> gazeTarget_;
  int screenW_ = 1, screenH_ = 1;
  bool gaze_ = false;
  int64_t laidOutFrame_ = -1;
};

}  // namespace hush
