#pragma once
// The automation interface: load a scene, feed timed input, step fixed frames, write dumps,
// screenshots and a summary.

#include "app/CommandLine.h"

namespace hush {

class Engine;

/// Runs the headless session the command line describes; returns the exit status (0 clean, 1 a
/// screenshot or dump not written, 2 a bad --input file or line, 3 the scene not loaded).
int RunHeadless(Engine& engine, const CommandLine& cl);

}  // namespace hush
