#pragma once
// The label under the object in focus: the interaction controller sets its text and shows or
// hides it.

#include <string_view>

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/UnderlineRole.h"

namespace hush {

class Text;

class Underline : public Behaviour, public UnderlineRole {
  HUSH_COMPONENT(Underline, Behaviour)
 public:
  static void Reflect(TypeBuilder<Underline>& t);

  /// The text of its own object, taken at creation.
  Ref<Text> tex;

  void UpdateText(std::string_view newtext) override;
  /// Enables the text element.
  void ShowText() override;
  /// Disables the text element.
  void HideText() override;

  void Awake() override;
};

}  // namespace hush
