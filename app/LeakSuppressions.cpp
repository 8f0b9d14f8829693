// One-time allocations that system libraries keep until the process ends
// (the desktop bus connection Qt opens, fontconfig's configuration): under
// the leak checker they are not our leaks, so a report means one of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libfontconfig.so\n"; }
