#pragma once
// SDL's event and game-controller subsystems and the controllers that are open: the owner of
// every SDL input handle.

#include <memory>
#include <string>
#include <vector>

struct _SDL_GameController;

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
  /// Some open controller has a gyroscope.
  bool HasGyroscope() const;

 private:
  GamepadDevices() = default;
  struct Pad {
    _SDL_GameController* handle = nullptr;
    int instanceId = -1;
    std::string name;
  };
  std::vector<Pad> pads_;
  bool open_ = false;
};

}  // namespace hush
