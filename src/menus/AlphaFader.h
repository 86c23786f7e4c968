#pragma once
// What the menus' alpha faders share (the sprite's FadeTo and the canvas image's FadeToImage):
// the limits and time, a fade of one step a frame of game time that ends exactly on its
// target, and a loop fading in and out for as long as the object lives. The derived fader
// says what it fades.

#include "platform/base/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class AlphaFader : public Behaviour {
  HUSH_COMPONENT(AlphaFader, Behaviour)
 public:
  /// Alpha limits, 0..1.
  float minAlpha = 0.0f;
  float maxAlpha = 1.0f;
  /// Seconds of a fade to a limit (game time); 0 or less jumps there.
  float time = 1.0f;
  /// The faded colour as it was at the start; its red, green and blue are kept.
  Color origCol{1, 1, 1, 1};
  /// Fades in and out from the start, for as long as the object lives.
  bool autoLoop_ = false;
  /// A fade is running (where fades overlap: until the first of them ends).
  bool busy_ = false;

  /// Fades to `maxAlpha` / `minAlpha` over `time` seconds.
  void setMaxAlpha();
  void setMinAlpha();
  /// Fades from the current alpha to `aValue` over `aTime` seconds; ends exactly on it.
  Routine FadeToAlpha(float aValue, float aTime);
  /// Sets the alpha at once, keeping `origCol`'s red, green and blue.
  virtual void SetAlpha(float aValue) = 0;
  /// From transparent: fades in, then out and in again every `time` seconds, forever.
  Routine AutoLoop();

 protected:
  /// `newestOnly`: a new fade stops the one running; otherwise both write until each ends.
  explicit AlphaFader(bool newestOnly) : newestOnly_(newestOnly) {}
  /// The alpha the faded thing has now.
  virtual float CurrentAlpha() = 0;

 private:
  void StartFade(float target);
  bool newestOnly_;
  RoutineHandle fade_;
};

}  // namespace hush
