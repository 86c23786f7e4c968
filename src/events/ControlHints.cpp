/*
 * Decides when each control hint is due, words it for the player's device and shows the hints one
 * at a time. Update first settles the hint on screen, then watches the narration, the interaction
 * focus and the belt for new hints, and last takes one from the queue if the subtitle is free. The
 * queue and the onScreen_ and fadedIn_ flags carry this state from frame to frame, so the order of
 * these steps matters.
 */
#include "events/ControlHints.h"

#include <fmt/format.h>

#include "events/Subtitle.h"
#include "interaction/Interactions.h"
#include "interaction/Inventory.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"
#include "player/ControlPreferences.h"
#include "player/SaveTypeControls.h"

namespace hush {

namespace {

// What a player calls the key: the mouse buttons are clicks, a key has its printed name.
std::string KeyWord(int32_t code) {
  const auto key = static_cast<KeyCode>(code);
  if (key == KeyCode::Mouse0) return "left click";
  if (key == KeyCode::Mouse1) return "right click";
  const std::string_view name = KeyCodeName(key);
  return name.empty() ? std::string("?") : std::string(name);
}

std::string PadWord(const HintDevice& d, int32_t code) {
  // Pad buttons are stored as key codes counted from JoystickButton0, so JoystickButton0 + 2
  // becomes button 2; the family then selects its name.
  const int button = code - static_cast<int32_t>(KeyCode::JoystickButton0);
  const std::string_view name = PadButtonName(d.family, button);
  return name.empty() ? std::string("?") : std::string(name);
}

}  // namespace

std::string ControlHintLine(HintControl control, const SaveTypeControls& k, const HintDevice& d) {
  enum Mode { Desktop = 0, Touchscreen = 1, VrGaze = 2, VrTouch = 3, VrGamepad = 4, Headset = 5 };
  // A connected pad changes the wording only in desktop mode; the touch, gaze and headset modes
  // ignore it. The mode numbers must match those in Interactions::InputMode, and for Walk and Act
  // a mode without its own line gets the keyboard text.
  const bool pad = d.inputMode == VrGamepad || (d.inputMode == Desktop && d.pad);
  switch (control) {
    case HintControl::Walk:
      if (pad) return "Walk with the left stick; look around with the right stick.";
      if (d.inputMode == Touchscreen)
        return "Walk with the stick at the bottom left; drag on the right to look around.";
      if (d.inputMode == VrGaze || d.inputMode == VrTouch)
        return "Turn your head to look around; look at the floor where you want to go.";
      if (d.inputMode == Headset) return "Walk with the left thumbstick; turn your head to look.";
      return fmt::format("Walk with {} {} {} {}; look around with the mouse.", KeyWord(k.Forward_),
                         KeyWord(k.Left_), KeyWord(k.Back_), KeyWord(k.Right_));
    case HintControl::Act:
      if (pad)
        return fmt::format("Press {} to use what is in front of you.", PadWord(d, k.PadAct_));
      if (d.inputMode == Touchscreen)
        return "Tap the action button to use what is in front of you.";
      if (d.inputMode == VrGaze) return "Hold your gaze on it to use it.";
      if (d.inputMode == VrTouch) return "Tap the screen to use what you look at.";
      if (d.inputMode == Headset) return "Pull the trigger to use what you look at.";
      return fmt::format("Press {} or {} to use what is in front of you.", KeyWord(k.Act_),
                         KeyWord(k.ActAlt_));
    case HintControl::Belt:
      return "What you take goes to your belt: look down to see it.";
  }
  return {};
}

void ControlHints::Reflect(TypeBuilder<ControlHints>& t) {
  t.Field("subtitle", &ControlHints::subtitle).Field("walkDelay", &ControlHints::walkDelay);
}

void ControlHints::Start() {
  if (!subtitle) subtitle = GetComponent<Subtitle>();
  // Looked up once: a search of the scene every frame would cost more than the hints.
  interactions_ = engine().FindObjectOfType<Interactions>();
  belt_ = engine().FindObjectOfType<Inventory>();
}

HintDevice ControlHints::Device() const {
  HintDevice d;
  // Without an Interactions object the mode stays 0, which is desktop.
  if (const Interactions* in = interactions_.get()) d.inputMode = in->InputMode;
  const InputSystem& input = engine().System<InputSystem>();
  d.pad = !input.GetJoystickNames().empty();
  d.family = input.gamepadFamily();
  return d;
}

void ControlHints::Due(HintControl control) {
  // Walk goes ahead of hints already waiting: with Act and Belt queued, the order becomes Walk,
  // Act, Belt.
  if (control == HintControl::Walk) {
    queue_.push_front(control);
  } else {
    queue_.push_back(control);
  }
}

void ControlHints::Update() {
  elapsed_ += engine().clock().deltaTime();
  if (onScreen_ && subtitle && subtitle->tex) {
    // A different text means another line took over, so the hint returns to the front of the
    // queue. The end of showing counts only once fadedIn_ is set, or the transparent first frame
    // would pass for a finished hint.
    if (subtitle->tex->text != currentLine_) {
      onScreen_ = false;
      queue_.push_front(current_);
    } else if (subtitle->showing()) {
      fadedIn_ = true;
    } else if (fadedIn_) {
      onScreen_ = false;
    }
  }
  const bool narrating = subtitle && subtitle->showing();
  if (narrating && !onScreen_) narrated_ = true;
  // With walkDelay 8, narration showing from 2 s to 5 s makes the hint due at 5 s. Narration from
  // 6 s to 12 s leaves it due at 8 s, but the check before the queue is read holds it back until
  // 12 s.
  if (!walkDue_ && ((narrated_ && !narrating) || elapsed_ >= walkDelay)) {
    walkDue_ = true;
    Due(HintControl::Walk);
  }
  // The flag latches, so later focus changes do not queue the hint again; only a replaced line
  // comes back.
  if (!actDue_) {
    const Interactions* in = interactions_.get();
    if (in && in->lRI_ && in->actionAllowed_) {
      actDue_ = true;
      Due(HintControl::Act);
    }
  }
  if (!beltDue_) {
    const Inventory* belt = belt_.get();
    if (belt && belt->HasAnyItems()) {
      beltDue_ = true;
      Due(HintControl::Belt);
    }
  }
  // The narration on screen finishes first; its line matters as much as ours.
  if (queue_.empty() || !walkDue_ || !subtitle || narrating || onScreen_) return;
  // Keys and device are read at the moment of showing, so a hint that waited or was replaced names
  // the current ones.
  const SaveTypeControls& prefs = engine().System<ControlPreferences>().Get();
  current_ = queue_.front();
  queue_.pop_front();
  currentLine_ = ControlHintLine(current_, prefs, Device());
  log::Info("Control hint: {}", currentLine_);
  subtitle->NewSubtitle(currentLine_);
  // With subtitles off nothing shows, and nothing is waited for.
  onScreen_ = prefs.Subtitles_ && subtitle->tex;
  fadedIn_ = false;
}

}  // namespace hush
