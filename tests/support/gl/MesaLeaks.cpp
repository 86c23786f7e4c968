// Mesa's software rasteriser keeps a few allocations until its driver is unloaded, and the
// frames that made them are gone by the time the leak checker runs (an "<unknown module>").
// They are the driver's, not ours: test binaries that draw link this and run under ASan
// without leak checking.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
