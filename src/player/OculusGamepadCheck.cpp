/*
 * Polls the headset controller each frame and touches the hint object only when the connection
 * state differs from the stored flag.
 */
#include "player/OculusGamepadCheck.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/vr/VrRuntime.h"

namespace hush {

void OculusGamepadCheck::Reflect(TypeBuilder<OculusGamepadCheck>& t) {
  t.Field("_Text", &OculusGamepadCheck::Text_).Field("_ShowText", &OculusGamepadCheck::ShowText_);
}

void OculusGamepadCheck::SetShown(bool show) {
  if (!Text_ || show == ShowText_) return;
  ShowText_ = show;
  Text_->SetActive(show);
}

void OculusGamepadCheck::Start() {
  if (!Text_) return;
  // Flag and object are set together, so the first Update compares with the hint's real state.
  ShowText_ = true;
  Text_->SetActive(true);
}

void OculusGamepadCheck::Update() {
  SetShown(!engine().System<VrRuntime>().controller().connected);
}

}  // namespace hush
