#pragma once
// The automation interface: load a scene, feed timed input, step fixed frames, write dumps,
// screenshots and a summary.

#include "app/CommandLine.h"

namespace hush {

class Engine;

/// Runs the headless session the command line describes; returns the exit status.
int RunHeadless(Engine& engine, const CommandLine& cl);

/// One timed action of an --input file.
struct ScriptedAction;

}  // namespace hush
