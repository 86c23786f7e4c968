#pragma once
// What the sanitizer build of `hush` needs so that its leak check reports only our own leaks.

namespace hush {

/// In sanitizer builds, keeps every library loaded so far (the GL driver among them) loaded
/// until the process ends. Mesa's software driver keeps a few allocations in its own globals
/// until it is unloaded; unloaded at exit, they read as leaks of an "<unknown module>", while
/// a driver that stays loaded still holds them. Call once the GL context exists. Does nothing
/// in other builds.
void KeepLibrariesLoadedForLeakCheck();

}  // namespace hush
