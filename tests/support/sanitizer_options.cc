// Built into every test executable: the sanitizers read these at start-up, so
// the tests behave the same under ctest and when run by hand.

extern "C" {
const char* __asan_default_options() { return "detect_leaks=1"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// Process-wide state that Qt and fontconfig keep until exit; never our code.
const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libQt6Core\n"
         "leak:libQt6Gui\n"
         "leak:libQt6Widgets\n"
         "leak:libQt6XcbQpa\n"
         "leak:libglib-2.0\n"
         "leak:libdbus-1\n";
}
}
