// One-time allocations that fontconfig keeps until the process ends (the
// process-wide configuration the fonts share): under the leak checker they
// are not our leaks, so a report means one of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
