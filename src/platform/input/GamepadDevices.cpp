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
  for (Pad& p : pads_) SDL_GameControllerClose(p.handle);
  pads_.clear();
  if (open_) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

bool GamepadDevices::Add(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return false;
  const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const Pad& p : pads_) {
    if (p.instanceId == id) return true;  // announced twice (startup scan and event)
  }
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return false;
  const char* name = SDL_GameControllerName(c);
  pads_.push_back({c, id, name ? name : "Game Controller"});
  SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_GYRO, SDL_TRUE);
  return true;
}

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
  for (size_t i = 0; i < pads_.size() && i < 8; ++i) {
    if (pads_[i].instanceId == instanceId) return static_cast<int>(i) + 1;
  }
  return 0;
}

void GamepadDevices::Names(std::vector<std::string>& out) const {
  out.clear();
  for (const Pad& p : pads_) out.push_back(p.name);
}

void GamepadDevices::LeftStick(float& x, float& y) const {
  x = y = 0;
  for (const Pad& p : pads_) {
    const float ax = SDL_GameControllerGetAxis(p.handle, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
    const float ay = SDL_GameControllerGetAxis(p.handle, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
    if (std::fabs(ax) > 0.19f || std::fabs(ay) > 0.19f) {
      x = std::fabs(ax) > 0.19f ? std::clamp(ax, -1.0f, 1.0f) : 0.0f;
      // SDL's y grows downwards; forward on the stick is positive here.
      y = std::fabs(ay) > 0.19f ? -std::clamp(ay, -1.0f, 1.0f) : 0.0f;
      return;
    }
  }
}

bool GamepadDevices::HasGyroscope() const {
  for (const Pad& p : pads_) {
    if (SDL_GameControllerHasSensor(p.handle, SDL_SENSOR_GYRO)) return true;
  }
  return false;
}

}  // namespace hush
