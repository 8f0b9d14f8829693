// Fontconfig keeps its configuration until the process ends; under the leak
// checker that is not our leak. Everything else is still checked.
// Nor is PulseAudio's: its client library, which Qt Multimedia asks for a
// sound server, keeps what it allocated for a connection that failed.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libpulse.so\n"; }
