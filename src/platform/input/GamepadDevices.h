#pragma once
// SDL's event and game-controller subsystems and the controllers that are open: the owner of
// every SDL input handle.

#include <SDL_gamecontroller.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/GamepadFamily.h"

namespace hush {

class GamepadDevices {
 public:
  /// Initialises SDL's events and game controllers; null with `error` on failure.
  static std::unique_ptr<GamepadDevices> Open(std::string& error);
  ~GamepadDevices();
  GamepadDevices(const GamepadDevices&) = delete;
  GamepadDevices& operator=(const GamepadDevices&) = delete;

  /// Opens the device at SDL device index `index`; false if it is no game controller.
  bool Add(int deviceIndex);
  /// Closes the controller with SDL instance id `instanceId`.
  void Remove(int instanceId);
  /// Slot 1..8 of a controller's buttons (its position among open controllers), 0 if none.
  int SlotOf(int instanceId) const;
  /// Names of open controllers in connection order.
  void Names(std::vector<std::string>& out) const;
  /// Left stick of the first controller with the stick out of its dead zone, -1..1, y up.
  void LeftStick(float& x, float& y) const;
  /// The same for the right stick (looking).
  void RightStick(float& x, float& y) const;
  /// Plugs in a virtual game controller (SDL's virtual joystick, standard layout) that tests
  /// and scripted runs drive; its arrival comes as a device event like a real pad's. False
  /// with `error` when SDL refuses.
  bool AttachVirtual(std::string& error);
  /// Unplugs it (a pad that disconnects).
  void DetachVirtual();
  bool virtualAttached() const { return virtualIndex_ >= 0; }
  /// Sets an axis of the virtual pad (SDL game-controller axis 0..5) to -1..1. Set before the
  /// pad has connected, it is held back until it has (see `pending_`).
  void SetVirtualAxis(int axis, float value);
  /// Holds or releases a button of the virtual pad (SDL game-controller button 0..14); held
  /// back like an axis until the pad has connected.
  void SetVirtualButton(int button, bool down);
  /// Some open controller has a gyroscope.
  bool HasGyroscope() const;
  /// The family of the first open controller (Xbox when none is open or SDL cannot tell).
  GamepadFamily Family() const;
  /// The family the virtual pad claims to be (its USB ids); set before it is attached.
  void SetVirtualFamily(GamepadFamily family) { virtualFamily_ = family; }

 private:
  GamepadDevices() = default;
  struct Pad {
    SDL_GameController* handle = nullptr;
    int instanceId = -1;
    std::string name;
  };
  void Stick(int axisX, int axisY, float& x, float& y) const;
  // The virtual pad's state set before its controller was opened: a button already down when
  // the controller opens never sends its press, so it goes to SDL once the controller is open.
  struct PendingState {
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
  };
  void SendPending();

  std::vector<Pad> pads_;
  bool open_ = false;
  int virtualIndex_ = -1;  // SDL device index of the virtual pad
  GamepadFamily virtualFamily_ = GamepadFamily::Xbox;
  SDL_Joystick* virtual_ = nullptr;  // opened to set its state
  bool virtualConnected_ = false;    // its game controller is open
  PendingState pending_;
};

}  // namespace hush
