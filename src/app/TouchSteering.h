#pragma once
// The walks' decisions as fingers on the standard mode's touch controls: one finger holds the
// on-screen stick where the walk pushes it, one drags over the look pad (lifted and put down
// again near the middle before it runs off the pad, as a thumb does), one holds the run button
// and one taps the action button. Each finger is a touch event at the control's place on the
// screen, so the game sees exactly what it sees from a person's hand.

#include "platform/base/Math.h"
#include "platform/scene/Object.h"

namespace hush {

class Engine;
class GameObject;
class TouchControls;
class UiInteractive;

class TouchSteering {
 public:
  /// This frame's wishes: the stick, each axis -1..1 (y forward); the look pad dragged by
  /// `look` canvas units (x right, y up); a tap on the action button; the run button held.
  struct Wish {
    Vec2 stick{0};
    Vec2 look{0};
    bool act = false;
    bool run = false;
  };
  /// Touches the controls of the player below `player` for this frame (seen in the frame that
  /// follows). Before the controls are shown, the first finger goes down where the look pad
  /// lies, and that touch wakes them.
  void Apply(Engine& engine, GameObject& player, const Wish& wish);

 private:
  struct Finger {
    int id = 0;
    bool down = false;
    Vec2 at{0};  // pixels
  };
  void Down(Engine& engine, Finger& f, Vec2 at);
  void Move(Engine& engine, Finger& f, Vec2 at);
  void Up(Engine& engine, Finger& f);
  // Holds `f` on `control` at `offset` canvas units from its centre while `want`; a finger that
  // the control let go of (it was hidden, or the finger landed elsewhere) is lifted and put
  // down again next frame.
  void Hold(Engine& engine, Finger& f, GameObject* control, bool want, Vec2 offset);
  void Look(Engine& engine, GameObject* pad, Vec2 units);

  Ref<TouchControls> controls_;
  Finger stick_{0}, look_{1}, run_{3}, act_{4};
  // The look finger alternates between two ids, so a thumb put down again is a new touch.
  int nextLookId_ = 2;
  // Pixels per canvas unit of the controls' canvas, from the last control measured.
  float scale_ = 1.0f;
};

}  // namespace hush
