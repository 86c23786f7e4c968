#pragma once
// The test runtime's controls: what the headset reports next, and what the game submitted.
// The test binary links the runtime library, so the loader's copy and these calls share state.

#include <cstdint>

extern "C" {

/// What the runtime saw of the game's frames and session.
struct TestXrStats {
  int sessionsCreated;
  /// 1: the game bound an EGL context, 2: a GLX one.
  int bindingKind;
  int sessionState;  // XrSessionState of the current session (0 without one)
  int framesWaited, framesEnded;
  /// Frames ended with one projection layer, and its views in the last of them.
  int framesWithLayer, lastViewCount;
  /// The swapchain the last layer used, pixels.
  int swapchainWidth, swapchainHeight;
  /// Mean of the red, green and blue channels (0..255) over the left and right half of the
  /// last submitted image.
  float leftMean, rightMean;
  /// The views' sub-images did not overlap and each covered its own half.
  int viewsSideBySide;
  /// Calls the runtime refused as out of order (frames without a running session, images
  /// released without being acquired, ...).
  int misuse;
};

/// Forgets the script and the figures (call before each test's world starts).
void TestXr_Reset();
/// The head's pose from the next frame on: position in metres, orientation x, y, z, w, in
/// OpenXR's local space (right-handed, -z forward).
void TestXr_SetHead(float px, float py, float pz, float qx, float qy, float qz, float qw);
/// The controller from the next sync on; `present` off makes every action inactive.
void TestXr_SetController(int present, int trigger, int padClick, int padTouch, int back,
                          float padX, float padY);
/// The runtime asks the game to close the session (the user quit from the headset's shell).
void TestXr_RequestExit();
/// The runtime is lost (headset unplugged).
void TestXr_LoseSession();
/// The figures so far.
void TestXr_GetStats(TestXrStats* out);
}
