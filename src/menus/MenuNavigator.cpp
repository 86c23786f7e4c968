/*
 * Turns key, stick and pad input into a focused button that can be stepped and pressed. Update
 * reads the input and hands a step to Move, which rebuilds the candidates through Collect, finds
 * the current focus among them and picks the next button. Press clicks it, and LateUpdate lays the
 * frame around it. The focus lives in `focused`, while `shown_` decides separately whether the
 * frame may be seen, so a mouse click hides the frame without losing the place.
 */
#include "menus/MenuNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace hush {

void MenuNavigator::Reflect(TypeBuilder<MenuNavigator>& t) {
  t.Field("root", &MenuNavigator::root)
      .Field("focusFrame", &MenuNavigator::focusFrame)
      .Field("framePadding", &MenuNavigator::framePadding)
      .Field("focused", &MenuNavigator::focused);
  t.Method("Press", &MenuNavigator::Press);
}

void MenuNavigator::Start() {
  if (!root) root = &gameObject();
  if (RectTransform* f = focusFrame.get()) f->gameObject().SetActive(false);
}

// Rebuilds the list from scratch, since panels open and close between steps. Positions are screen
// pixels with y growing upwards, so larger y sorts first.
void MenuNavigator::Collect() {
  candidates_.clear();
  GameObject* r = root.get();
  if (!r) return;
  UiSystem& ui = engine().System<UiSystem>();
  for (Button* b : r->GetComponentsInChildren<Button>(false)) {
    if (!b->isActiveAndEnabled() || !b->interactable) continue;
    Vec2 p;
    if (!ui.ScreenPointOf(b->gameObject(), p)) continue;
    if (ui.InteractiveAt(p) != b) continue;  // covered by something else
    candidates_.push_back({b, p});
  }
  // Reading order: rows from the top, then from the left.
  std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
    if (std::fabs(a.pixels.y - b.pixels.y) > 4.0f) return a.pixels.y > b.pixels.y;
    return a.pixels.x < b.pixels.x;
  });
}

void MenuNavigator::Move(int dx, int dy, int order) {
  Collect();
  if (candidates_.empty()) {
    focused = nullptr;
    return;
  }
  int current = -1;
  for (size_t i = 0; i < candidates_.size(); ++i) {
    if (candidates_[i].button == focused.get()) current = static_cast<int>(i);
  }
  const int n = static_cast<int>(candidates_.size());
  // No focus yet, or its button is hidden or covered now: start at the first in reading order.
  if (current < 0) {
    focused = candidates_[0].button;
    return;
  }
  if (order != 0) {
    // Adding n keeps the index from going negative: with 4 buttons, -1 from index 0 gives (0 - 1 +
    // 4) % 4 = 3.
    focused = candidates_[static_cast<size_t>((current + order % n + n) % n)].button;
    return;
  }
  // Nearest button in the direction asked, distances across the direction counting double.
  const Vec2 from = candidates_[static_cast<size_t>(current)].pixels;
  const Vec2 dir(static_cast<float>(dx), static_cast<float>(dy));
  int best = -1;
  float bestScore = 0;
  for (int i = 0; i < n; ++i) {
    if (i == current) continue;
    const Vec2 d = candidates_[static_cast<size_t>(i)].pixels - from;
    const float along = d.x * dir.x + d.y * dir.y;
    if (along <= 1.0f) continue;
    const float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // A button 100 pixels ahead and 10 aside scores 120 and beats one 60 ahead and 40 aside, which
    // scores 140.
    const float score = along + 2.0f * across;
    if (best < 0 || score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  // Nothing that way: up and down wrap round in reading order.
  if (best < 0 && dy != 0) best = (current - dy + n) % n;
  // Sideways with nothing found, best is still -1 and the focus stays where it is.
  if (best >= 0) focused = candidates_[static_cast<size_t>(best)].button;
}

void MenuNavigator::Press() {
  Button* b = focused.get();
  if (b && b->isActiveAndEnabled()) b->Click();
}

void MenuNavigator::Update() {
  const InputSystem& in = engine().System<InputSystem>();
  const float x = in.GetAxisRaw("Horizontal");
  const float y = in.GetAxisRaw("Vertical");
  // A step needs the axis to cross 0.5 since the last frame, so a held stick moves once: 0.3 then
  // 0.8 gives 1, 0.8 then 0.9 gives 0.
  int dx = (x > 0.5f && lastX_ <= 0.5f) ? 1 : (x < -0.5f && lastX_ >= -0.5f) ? -1 : 0;
  int dy = (y > 0.5f && lastY_ <= 0.5f) ? 1 : (y < -0.5f && lastY_ >= -0.5f) ? -1 : 0;
  lastX_ = x;
  lastY_ = y;
  // The pad's d-pad steps like the arrow keys (SDL order: up, down, left, right).
  auto pad = [&](int button) {
    return in.GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button));
  };
  if (dx == 0 && dy == 0) {
    dy = pad(11) ? 1 : (pad(12) ? -1 : 0);
    dx = pad(14) ? 1 : (pad(13) ? -1 : 0);
  }
  int order = 0;
  if (in.GetKeyDown(KeyCode::Tab))
    order = in.GetKey(KeyCode::LeftShift) || in.GetKey(KeyCode::RightShift) ? -1 : 1;
  if (dx != 0 || dy != 0 || order != 0) {
    // Up and down are the main axis of a column of buttons; a diagonal counts as up/down.
    Move(dy != 0 ? 0 : dx, dy, order);
    shown_ = true;
  } else if (in.GetButtonDown("Submit") || in.GetKeyDown(KeyCode::Space)) {
    // Without a usable focus this press picks a button and shows the frame instead of clicking.
    if (!focused || !focused->isActiveAndEnabled()) {
      Move(0, 0, 0);
      shown_ = true;
    } else {
      Press();
    }
  } else if (in.GetMouseButtonDown(0)) {
    shown_ = false;
  }
}

void MenuNavigator::LateUpdate() {
  RectTransform* frame = focusFrame.get();
  if (!frame) return;
  Button* b = focused.get();
  RectTransform* target = b && b->isActiveAndEnabled() ? b->GetComponent<RectTransform>() : nullptr;
  const bool show = shown_ && target;
  if (frame->gameObject().activeSelf() != show) frame->gameObject().SetActive(show);
  if (!show) return;
  const Vec2 pad(framePadding, framePadding);
  // With both anchors and the pivot in the corner, sizeDelta is the frame's full size: a button
  // 100 wide with padding 6 gets a frame 112 wide.
  frame->anchorMin = frame->anchorMax = Vec2(0, 0);
  frame->pivot = Vec2(0, 0);
  frame->anchoredPosition = target->rectMin() - pad;
  frame->sizeDelta = target->rectSize() + 2.0f * pad;
}

}  // namespace hush
