/*
 * Owns SDL's event and controller subsystems and the list of open pads. Device events drive Add
 * and Remove, and a pad's place in `pads_` decides its slot, which pad's stick is read first and
 * whose family is reported. The virtual pad takes the same road: AttachVirtual only creates the
 * device, and it counts as connected once its arrival event has reached Add. Values set in between
 * wait in `pending_`.
 */
#include "platform/input/GamepadDevices.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace hush {

std::unique_ptr<GamepadDevices> GamepadDevices::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("SDL input: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<GamepadDevices> d(new GamepadDevices());
  d->open_ = true;
  // Pads plugged in before start arrive as CONTROLLERDEVICEADDED events too.
  return d;
}

GamepadDevices::~GamepadDevices() {
  // SDL handles have to be closed while their subsystem still runs, so the quit comes last.
  DetachVirtual();
  for (Pad& p : pads_) SDL_GameControllerClose(p.handle);
  pads_.clear();
  if (open_) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

bool GamepadDevices::Add(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return false;
  // Device indices shift as pads come and go, while an instance id stays with its device, so the
  // id is what gets stored.
  const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const Pad& p : pads_) {
    if (p.instanceId == id) return true;  // announced twice (startup scan and event)
  }
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return false;
  const char* name = SDL_GameControllerName(c);
  // SDL may have no name for a pad, and a std::string can't be built from null.
  pads_.push_back({c, id, name ? name : "Game Controller"});
  SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_GYRO, SDL_TRUE);
  if (virtual_ && !virtualConnected_ && id == SDL_JoystickInstanceID(virtual_)) {
    // Set before SendPending, or the setters would put the values straight back into `pending_`.
    virtualConnected_ = true;
    SendPending();
  }
  return true;
}

// Later pads move up one place: with slots 1, 2 and 3 in use, removing slot 2 turns slot 3 into
// slot 2. An unknown id changes nothing.
void GamepadDevices::Remove(int instanceId) {
  for (size_t i = 0; i < pads_.size(); ++i) {
    if (pads_[i].instanceId == instanceId) {
      SDL_GameControllerClose(pads_[i].handle);
      pads_.erase(pads_.begin() + static_cast<long>(i));
      return;
    }
  }
}

int GamepadDevices::SlotOf(int instanceId) const {
  // Only eight slots exist; a ninth open pad works for sticks but gets 0 here.
  for (size_t i = 0; i < pads_.size() && i < 8; ++i) {
    if (pads_[i].instanceId == instanceId) return static_cast<int>(i) + 1;
  }
  return 0;
}

void GamepadDevices::Names(std::vector<std::string>& out) const {
  out.clear();
  for (const Pad& p : pads_) out.push_back(p.name);
}

void GamepadDevices::Stick(int axisX, int axisY, float& x, float& y) const {
  x = y = 0;
  for (const Pad& p : pads_) {
    const auto ax = static_cast<SDL_GameControllerAxis>(axisX);
    const auto ay = static_cast<SDL_GameControllerAxis>(axisY);
    const float vx = SDL_GameControllerGetAxis(p.handle, ax) / 32767.0f;
    const float vy = SDL_GameControllerGetAxis(p.handle, ay) / 32767.0f;
    // One axis past 0.19 picks this pad, then each axis is cut on its own: 0.1 across and 0.5 down
    // gives x = 0 and y = -0.5. The clamp is needed because -32768 / 32767 lies just below -1.
    if (std::fabs(vx) > 0.19f || std::fabs(vy) > 0.19f) {
      x = std::fabs(vx) > 0.19f ? std::clamp(vx, -1.0f, 1.0f) : 0.0f;
      // SDL's y grows downwards; forward on the stick is positive here.
      y = std::fabs(vy) > 0.19f ? -std::clamp(vy, -1.0f, 1.0f) : 0.0f;
      return;
    }
  }
}

GamepadFamily GamepadDevices::Family() const {
  if (pads_.empty()) return GamepadFamily::Xbox;
  switch (SDL_GameControllerGetType(pads_.front().handle)) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
      return GamepadFamily::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
      return GamepadFamily::Nintendo;
    default:
      return GamepadFamily::Xbox;
  }
}

void GamepadDevices::LeftStick(float& x, float& y) const {
  Stick(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, x, y);
}

void GamepadDevices::RightStick(float& x, float& y) const {
  Stick(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, x, y);
}

bool GamepadDevices::AttachVirtual(std::string& error) {
  if (virtualIndex_ >= 0) return true;
  // SDL tells the family from the ids, as for a real pad.
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // Full counts, so each index that SetVirtualAxis and SetVirtualButton accept exists on the
  // device.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  GamepadFamilyIds(virtualFamily_, desc.vendor_id, desc.product_id);
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    error = std::string("SDL virtual gamepad: ") + SDL_GetError();
    return false;
  }
  virtual_ = SDL_JoystickOpen(index);
  if (!virtual_) {
    error = std::string("SDL virtual gamepad: ") + SDL_GetError();
    // Without this the device would stay plugged in with no handle to drive it.
    SDL_JoystickDetachVirtual(index);
    return false;
  }
  virtualIndex_ = index;
  virtualConnected_ = false;
  // Starts from rest, so nothing set for an earlier virtual pad carries over.
  pending_ = PendingState();
  return true;
}

// Buttons that are up need no call, as a new device starts with them released.
void GamepadDevices::SendPending() {
  for (size_t a = 0; a < pending_.axes.size(); ++a)
    SetVirtualAxis(static_cast<int>(a), pending_.axes[a]);
  for (size_t b = 0; b < pending_.buttons.size(); ++b)
    if (pending_.buttons[b]) SetVirtualButton(static_cast<int>(b), true);
}

void GamepadDevices::DetachVirtual() {
  if (virtualIndex_ < 0) return;
  // Read before the close, after which the handle is no longer valid. The pad's entry in `pads_`
  // stays until the removal event reaches Remove.
  const SDL_JoystickID id = SDL_JoystickInstanceID(virtual_);
  SDL_JoystickClose(virtual_);
  virtual_ = nullptr;
  virtualConnected_ = false;
  // The index may have moved while other pads came and went; find it by instance id.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
  virtualIndex_ = -1;
}

void GamepadDevices::SetVirtualAxis(int axis, float value) {
  if (!virtual_ || axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
  const float v = std::clamp(value, -1.0f, 1.0f);
  if (!virtualConnected_) {
    pending_.axes[static_cast<size_t>(axis)] = v;
    return;
  }
  // Scales to SDL's signed 16-bit range and truncates: 0.5 becomes 16383 and -1 becomes -32767.
  SDL_JoystickSetVirtualAxis(virtual_, axis, static_cast<Sint16>(v * 32767.0f));
}

void GamepadDevices::SetVirtualButton(int button, bool down) {
  if (!virtual_ || button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
  if (!virtualConnected_) {
    pending_.buttons[static_cast<size_t>(button)] = down;
    return;
  }
  SDL_JoystickSetVirtualButton(virtual_, button, down ? 1 : 0);
}

bool GamepadDevices::HasGyroscope() const {
  for (const Pad& p : pads_) {
    if (SDL_GameControllerHasSensor(p.handle, SDL_SENSOR_GYRO)) return true;
  }
  return false;
}

}  // namespace hush
