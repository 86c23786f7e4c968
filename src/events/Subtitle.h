#pragma once
// One line of narration at a time on a canvas text: fades in to alpha 0.85 over 0.6 s, holds
// 3 s, fades out over 0.6 s (4.2 s in all); a new line replaces the one showing at once.
// The text stays white; a backing panel, when set, follows its alpha so that the line reads
// on any background. With sound captions on, the sounds a player needs show here too, with
// where they come from ("[steps, behind you]").

#include <string>
#include <string_view>

#include "platform/base/Math.h"

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class Text;
class UiImage;

class Subtitle : public Behaviour {
  HUSH_COMPONENT(Subtitle, Behaviour)
 public:
  static void Reflect(TypeBuilder<Subtitle>& t);

  /// Alpha a line holds at (reached from below, never exactly).
  static constexpr float kShownAlpha = 0.85f;
  /// Seconds of each fade and of the hold (scaled).
  static constexpr float kFadeSeconds = 0.6f, kHoldSeconds = 3.0f;

  /// The text of its own object, taken at creation.
  Ref<Text> tex;
  /// A panel drawn behind the line, or null; its alpha is the text's x backingOpacity.
  Ref<UiImage> backing;
  /// Opacity of the backing panel while the line shows fully, 0..1.
  float backingOpacity = 0.6f;

  /// Shows `newtext`, cancelling the line on screen; nothing when the player switched
  /// subtitles off (the "Controls" record), and at the player's subtitle size.
  void NewSubtitle(std::string newtext);
  /// The routine NewSubtitle starts: fade in, hold, fade out.
  Routine NextSubtitle(std::string newtext);

  /// Shows the caption of a sound that starts (nothing when sound captions are off or the
  /// sound is out of hearing): "[caption]" or "[caption, <direction>]".
  void ShowCaption(std::string_view caption, const Vec3* position);
  /// How far a captioned sound is heard, metres.
  float captionRange = 20.0f;

  /// A line is on screen (fading in, held or fading out).
  bool showing() const { return alpha() > 0; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(std::string newtext);
  Routine FadeTo(float target, float duration);
  float alpha() const;
  void SetAlpha(float a);
  // The text's authored size; the player's subtitle size scales it.
  int authoredSize_ = 0;
};

}  // namespace hush
