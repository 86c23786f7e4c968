#pragma once
// Registers the canvas components.

namespace hush {
class TypeRegistry;
/// Canvas, RectTransform, Image, Text, Button, Slider, TouchJoystick, TouchPad, TouchButton.
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace hush
