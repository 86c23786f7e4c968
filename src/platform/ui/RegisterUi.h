#pragma once
// Registers the canvas components and the sandbox walker.

namespace hush {
class TypeRegistry;
/// Canvas, RectTransform, Image, Text, Button, Slider, TouchJoystick, TouchPad, TouchButton,
/// SandboxWalker, SandboxFlicker.
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace hush
