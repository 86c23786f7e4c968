#pragma once
// One OpenXR session drawn with the game's OpenGL context: a local reference space, one
// swapchain holding both eyes side by side (the renderer's stereo picture is copied into it),
// the headset controller's touchpad, trigger, touchpad click and Back as actions, and the
// frame loop (wait and begin at the start of a frame, submit one projection layer of two
// views at its end). Runtime events begin and end it; exit and loss end it for good.
//
//   session.Create(instance, error);          // the renderer's GL context is current
//   each frame: session.PollEvents(); if (session.BeginFrame(...)) { ...render...;
//   session.EndFrame(render); }

#include <memory>
#include <string>

#include "platform/base/Math.h"

namespace hush {

class OpenXrInstance;
class RenderSystem;
struct StereoEye;
struct VrControllerState;

class OpenXrSession {
 public:
  OpenXrSession();
  ~OpenXrSession();
  OpenXrSession(const OpenXrSession&) = delete;
  OpenXrSession& operator=(const OpenXrSession&) = delete;

  /// Creates the session and everything it draws and reads with; the GL context to bind is
  /// the one current on this thread (EGL or GLX). False with `error`; nothing is left behind.
  bool Create(const OpenXrInstance& instance, std::string& error);
  /// Ends and destroys the session, if any.
  void Destroy();

  /// Why a session is over for good.
  enum class End { None, Exit, Lost };
  /// Handles the runtime's queued events: begins the session when it is ready, ends it when
  /// it is stopping. Anything but End::None means the runtime has closed it (with `reason`).
  End PollEvents(std::string& reason);
  /// Waits for the runtime's next frame and begins it; writes the head pose (local space, the
  /// game's axes), both eyes relative to the head and the controller. False when the session
  /// is not running (nothing to end then).
  bool BeginFrame(Vec3& headPosition, Quat& headRotation, StereoEye* leftAndRight,
                  VrControllerState& controller);
  /// Ends the frame begun: the renderer's last picture goes into the swapchain and one
  /// projection layer of two views is submitted (no layer when the runtime asked for none).
  void EndFrame(RenderSystem& render);

  /// The runtime has begun the session and frames flow.
  bool running() const;
  /// Frames ended with a projection layer since Create.
  int framesSubmitted() const;
  /// The swapchain's size in pixels: both eyes at the runtime's recommended size, side by side.
  int imageWidth() const;
  int imageHeight() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hush
