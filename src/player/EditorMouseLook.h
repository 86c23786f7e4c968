#pragma once
// Marks the camera of the developer mode (keyboard and mouse). Looking around with the
// mouse is the developer movement's job; this component only says the camera is the
// developer's.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class EditorMouseLook : public Behaviour {
  HUSH_COMPONENT(EditorMouseLook, Behaviour)
};

}  // namespace hush
