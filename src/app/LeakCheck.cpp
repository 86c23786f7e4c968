/*
 * Collects the names of the loaded libraries and reopens each one with flags that pin it; without
 * AddressSanitizer the function is empty.
 */
#include "app/LeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#define HUSH_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUSH_LEAK_CHECK 1
#endif
#endif

#if HUSH_LEAK_CHECK
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace hush {

void KeepLibrariesLoadedForLeakCheck() {
#if HUSH_LEAK_CHECK
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        // The main program is listed with an empty name and needs no pinning.
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        // Zero continues the iteration; another value would end it early.
        return 0;
      },
      &names);
  // Opened again outside the iteration (it holds the loader's lock); never closed.
  for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace hush
