/*
 * Passes the label calls of UnderlineRole on to the text element found at creation. Without a text
 * they do nothing, and Awake logs a warning.
 */
#include "events/Underline.h"

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/Text.h"

namespace hush {

void Underline::Reflect(TypeBuilder<Underline>& t) {
  t.Field("tex", &Underline::tex)
      .Method("UpdateText", &Underline::UpdateText)
      .Method("ShowText", &Underline::ShowText)
      .Method("HideText", &Underline::HideText)
      .Plays<UnderlineRole>();
}

void Underline::Awake() {
  tex = GetComponent<Text>();
  if (!tex) log::Warning("Underline on {} has no Text on its object", gameObject().path());
}

void Underline::UpdateText(std::string_view newtext) {
  if (Text* t = tex.get()) t->text = std::string(newtext);
}

void Underline::ShowText() {
  if (Text* t = tex.get()) t->SetEnabled(true);
}

void Underline::HideText() {
  // Switches only the text component, so UpdateText can still change the label while it is hidden.
  if (Text* t = tex.get()) t->SetEnabled(false);
}

}  // namespace hush
