/*
 * Keeps one flag that a scene control sets through the registered SetCompatibility method, and
 * logs each new value so that a change can be seen.
 */
#include "menus/UICompatibility.h"

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void UICompatibility::Reflect(TypeBuilder<UICompatibility>& t) {
  t.Field("compatibility", &UICompatibility::compatibility);
  t.Method("SetCompatibility", &UICompatibility::SetCompatibility);
}

void UICompatibility::SetCompatibility(bool value) {
  compatibility = value;
  log::Info("UICompatibility: touches on the interface reach the touch controls: {}", value);
}

}  // namespace hush
