#include "platform/Platform.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <map>

#include "platform/MessageQueue.h"

namespace platform {

// ---- default services: the operating system's ----

uint32_t Backend::TickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The 32-bit count wraps to 0 after about 49.7 days, so compare ticks by unsigned difference,
    // not by size. The monotonic clock keeps it unaffected by changes to the wall clock.
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

void Backend::Sleep(uint32_t ms) {
    // The nanosecond part must stay below one second, hence the split: 2500 ms becomes 2 s and
    // 500000000 ns.
    timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    // A signal interrupts nanosleep, which then stores the time left in ts; passing ts as both
    // arguments makes the loop sleep only the remainder.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

std::string Backend::ModuleFileName() {
    char path[1024];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    // readlink writes no terminating zero, so the length must come from its result.
    return std::string(path, size_t(n));
}

std::time_t Backend::TimeOfDay() { return std::time(nullptr); }

std::vector<std::string> Backend::ProgramFilesFolders() { return {"/usr", "/opt"}; }

std::string Backend::AppDataFolder() {
    // A relative XDG_DATA_HOME is invalid and ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share";
    return std::string();
}

namespace {

// Before a backend starts only the services above exist.
class StandIn final : public Backend {
public:
    WindowHandle CreateNativeWindow(const WindowDesc&) override { return 0; }
    void DestroyNativeWindow(WindowHandle) override {}
    void SetCaption(WindowHandle, const std::string&) override {}
    Rect WindowRect(WindowHandle) override { return {}; }
    Rect ClientRect(WindowHandle) override { return {}; }
    void SetClientSize(WindowHandle, int32_t, int32_t) override {}
    void Show(WindowHandle, bool) override {}
    void SetSmallIcon(WindowHandle, const IconImage&) override {}
    int32_t GetSystemMetric(SystemMetric) override { return 0; }
    void FillWindowRect(WindowHandle, const Rect&, uint32_t) override {}
    void CopyToWindow(WindowHandle, int32_t, int32_t, int32_t, int32_t, const PixelView&, int32_t,
                      int32_t) override {}
    void StretchToWindow(WindowHandle, const Rect&, const PixelView&, const Rect&) override {}
    int ShowMessageBox(WindowHandle, const std::string&, const std::string&, uint32_t) override {
        // Nobody saw the question, so the answer is the one that agrees to nothing.
        return IDCANCEL;
    }
    void ShowAboutBox(WindowHandle, const AboutBoxDesc&) override {}
};

Backend* g_backend = nullptr;

// A function-local static is built on first use, so constructors of static objects in other files
// can already reach it. A handle counts as a window exactly while it has an entry here, even if
// its target is null.
std::map<WindowHandle, WindowTarget*>& Targets() {
    static std::map<WindowHandle, WindowTarget*> targets;
    return targets;
}

}  // namespace

Backend& Current() {
    static StandIn standIn;
    return g_backend ? *g_backend : standIn;
}

void Install(Backend* backend) { g_backend = backend; }

namespace {
// This is the type the language lets a signal handler write; the handler does nothing else, as
// very little is permitted inside one.
volatile std::sig_atomic_t g_terminationRequested = 0;
extern "C" void OnTerminationSignal(int) { g_terminationRequested = 1; }

void SetTerminationAction(void (*action)(int)) {
    struct sigaction a = {};
    a.sa_handler = action;
    sigemptyset(&a.sa_mask);
    sigaction(SIGTERM, &a, nullptr);
    sigaction(SIGINT, &a, nullptr);
}
}  // namespace

void CatchTerminationSignals() { SetTerminationAction(OnTerminationSignal); }
void ReleaseTerminationSignals() { SetTerminationAction(SIG_DFL); }

// The flag holds no count, so several signals arriving before a call merge into one request.
bool TakeTerminationRequest() {
    if (g_terminationRequested == 0) return false;
    g_terminationRequested = 0;
    return true;
}

void PrepareRegistries() {
    Targets();
    ThreadQueue();
    Current();
}

uint32_t GetTickCount() { return Current().TickCount(); }
void Sleep(uint32_t ms) { Current().Sleep(ms); }
std::string ModuleFileName() { return Current().ModuleFileName(); }
std::time_t TimeOfDay() { return Current().TimeOfDay(); }
SoundDevice* AudioDevice() { return Current().Audio(); }

std::string ApplicationTitle() {
    std::string path = ModuleFileName();
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    // Only the last extension goes: "/opt/demo/play.v2.bin" gives "play.v2". A leading dot is part
    // of the name, so ".play" stays whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
std::unique_ptr<MediaPlayer> Backend::CreateMediaPlayer(bool) { return nullptr; }
std::unique_ptr<MediaPlayer> CreateMediaPlayer(bool video) { return Current().CreateMediaPlayer(video); }
// Volume is in hundredths of a decibel: 0 gives 1.0 and -2000 gives 0.1. Unlike VolumeGain, this
// neither clamps nor cuts to silence at a minimum.
double MediaVolumeGain(int32_t volume) { return std::pow(10.0, double(volume) / 2000.0); }
std::vector<std::string> ProgramFilesFolders() { return Current().ProgramFilesFolders(); }
std::string AppDataFolder() { return Current().AppDataFolder(); }

static std::string& CommandLineText() {
    static std::string text;
    return text;
}

void SetCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        // Arguments are joined without quoting, so one that contains a blank looks like two
        // afterwards.
        if (i > 1) line += ' ';
        line += argv[i];
    }
    CommandLineText() = line;
}

void SetCommandLine(const std::string& line) { CommandLineText() = line; }
std::string CommandLine() { return CommandLineText(); }

WindowHandle CreateMainWindow(const WindowDesc& desc) {
    WindowHandle h = Current().CreateNativeWindow(desc);
    // Registration follows creation, so a message sent to the new handle while the backend is
    // still creating it finds no target and returns 0.
    if (h) Targets()[h] = desc.target;
    return h;
}

bool IsWindow(WindowHandle window) { return window && Targets().count(window) != 0; }

void DestroyWindow(WindowHandle window) {
    if (!IsWindow(window)) return;
    // The order matters: the target gets WM_DESTROY while the window is still registered and its
    // native side exists. The queue is told only after that handler has run, and the entry goes
    // last.
    SendMessage(window, WM_DESTROY, 0, 0);
    ThreadQueue().DropWindow(window);
    Current().DestroyNativeWindow(window);
    Targets().erase(window);
}

intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto it = Targets().find(window);
    if (it == Targets().end() || !it->second) return 0;
    // The call is direct and bypasses the queue. The iterator is not touched afterwards, so the
    // handler may destroy its own window and erase this entry.
    return it->second->WindowProc(message, wParam, lParam);
}

intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
    // A target that wants to refuse closing must handle WM_CLOSE itself, as passing it on here
    // destroys the window.
    if (message == WM_CLOSE) DestroyWindow(window);
    if (message == WM_SETCURSOR) SetCursor(window, Cursor::Arrow);
    return 0;
}

void SetCaption(WindowHandle w, const std::string& text) { Current().SetCaption(w, text); }
Rect GetWindowRect(WindowHandle w) { return Current().WindowRect(w); }
Rect GetClientRect(WindowHandle w) { return Current().ClientRect(w); }
void SetClientSize(WindowHandle w, int32_t width, int32_t height) { Current().SetClientSize(w, width, height); }
void ShowWindow(WindowHandle w, bool visible) { Current().Show(w, visible); }
void SetSmallIcon(WindowHandle w, const IconImage& icon) { Current().SetSmallIcon(w, icon); }
int32_t GetSystemMetric(SystemMetric which) { return Current().GetSystemMetric(which); }
void FillWindowRect(WindowHandle w, const Rect& r, uint32_t rgb) { Current().FillWindowRect(w, r, rgb); }
void CopyToWindow(WindowHandle w, int32_t dx, int32_t dy, int32_t cw, int32_t ch, const PixelView& src, int32_t sx,
                  int32_t sy) {
    Current().CopyToWindow(w, dx, dy, cw, ch, src, sx, sy);
}
void StretchToWindow(WindowHandle w, const Rect& dst, const PixelView& src, const Rect& srcRect) {
    Current().StretchToWindow(w, dst, src, srcRect);
}
int MessageBox(WindowHandle owner, const std::string& text, const std::string& title, uint32_t type) {
    return Current().ShowMessageBox(owner, text, title, type);
}
void ShowAboutBox(WindowHandle owner, const AboutBoxDesc& desc) { Current().ShowAboutBox(owner, desc); }

void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ThreadQueue().Post(Message{window, message, wParam, lParam, GetTickCount(), {}});
}

void PostQuitMessage(int exitCode) { ThreadQueue().PostQuit(exitCode); }

bool PeekMessage(Message& out) {
    Current().PumpEvents();
    return ThreadQueue().Remove(out, GetTickCount());
}

bool RemoveMessage(WindowHandle window, uint32_t message) {
    Current().PumpEvents();
    return ThreadQueue().RemoveFirst(window, message);
}

void WaitMessage(uint32_t maxMs) {
    Current().PumpEvents();
    const uint32_t ms = ThreadQueue().MsUntilReady(GetTickCount(), maxMs);
    // Zero means something is already due, so the backend's wait is skipped.
    if (ms > 0) Current().WaitEvents(ms);
}

// The engine reads key messages only; no character messages are made.
void TranslateMessage(const Message&) {}

intptr_t DispatchMessage(const Message& message) {
    return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

void SetTimer(WindowHandle window, uintptr_t id, uint32_t intervalMs) {
    ThreadQueue().SetTimer(window, id, intervalMs, GetTickCount());
}

void KillTimer(WindowHandle window, uintptr_t id) { ThreadQueue().KillTimer(window, id); }

void InvalidateRect(WindowHandle window, const Rect& rect) { ThreadQueue().Invalidate(window, rect); }

Rect PaintRect(WindowHandle window) { return ThreadQueue().PaintRect(window); }

bool IsInputMessage(uint32_t m) {
    // The key range 0x0100 to 0x0105 takes in WM_CHAR too; WM_COMMAND, WM_TIMER and WM_SETCURSOR
    // lie outside both ranges, so PumpModal still dispatches them.
    return (m >= WM_KEYDOWN && m <= WM_SYSKEYUP) || (m >= WM_MOUSEMOVE && m <= WM_MOUSEWHEEL);
}

bool PumpModal(WindowHandle owner) {
    Message m;
    while (PeekMessage(m)) {
        if (m.message == WM_QUIT) {
            // PeekMessage has already removed WM_QUIT, so it is posted again with its exit code
            // for the outer loop. Returning at once keeps this loop from fetching it again.
            PostQuitMessage(int(m.wParam));
            return false;
        }
        // The owner's input is discarded, not kept for later, so clicks made during the modal box
        // do not reach it afterwards.
        if (m.window == owner && IsInputMessage(m.message)) continue;
        DispatchMessage(m);
    }
    return true;
}

}  // namespace platform
