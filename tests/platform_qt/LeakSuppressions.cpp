// Fontconfig keeps its configuration until the process ends; under the leak
// checker that is not our leak. Everything else is still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
