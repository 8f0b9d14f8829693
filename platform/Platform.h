#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/MediaPlayer.h"
#include "platform/Messages.h"
#include "platform/SoundDevice.h"

// The one place where the engine meets the operating system. The engine calls
// the free functions below; a backend (Qt for players, headless for tests)
// fills them in. Text crossing this layer is Shift-JIS on the engine side.
namespace platform {

struct DialogTemplate;
class DialogHandler;

// The receiver of a window's messages (the engine's window procedure).
class WindowTarget {
public:
    virtual ~WindowTarget() = default;
    virtual intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

struct MenuItem {
    std::string text;               // Shift-JIS
    uint32_t id = 0;                // WM_COMMAND id; 0 for a pop-up or separator
    std::vector<MenuItem> items;    // non-empty for a pop-up
};
using Menu = std::vector<MenuItem>;  // the menu bar's pop-ups

// A 24-bit picture of blue, green, red bytes with rows bottom-up.
struct PixelView {
    const uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // bytes from one row to the next
};

// A small icon as 32-bit ARGB pixels, rows top-down.
struct IconImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> argb;
};

struct WindowDesc {
    std::string caption;  // Shift-JIS
    Rect frame;           // left, top, width as right, height as bottom
    const Menu* menu = nullptr;
    WindowTarget* target = nullptr;
};

// A modal box with a title, one static text and an OK button.
struct AboutBoxDesc {
    std::string caption;
    std::string text;
};

// ---- display modes and decoded pictures (types of the block below) ----
struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t refreshRate = 0;  // Hz; 0 the mode's default
    bool operator==(const DisplayMode&) const = default;
};

// A picture from the platform's picture loader: 24-bit blue, green, red,
// rows bottom-up, each exactly width x 3 bytes.
struct DecodedPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgr;
};

enum SystemMetric { SM_CYMENU = 15, SM_CYCAPTION = 4, SM_CXSCREEN = 0, SM_CYSCREEN = 1 };

// What a backend provides. The clock, the executable's path and the time of
// day have working defaults, because the engine object is built by static
// construction before any backend starts.
// The pointer's look: none (hidden) or the window class's arrow.
enum class Cursor { None, Arrow };

class Backend {
public:
    virtual ~Backend() = default;

    virtual uint32_t TickCount();
    virtual void Sleep(uint32_t ms);
    virtual std::string ModuleFileName();
    virtual std::time_t TimeOfDay();

    // Delivers pending native events into the message queue; never waits.
    virtual void PumpEvents() {}
    // Waits up to ms for native events and delivers them; returns early once
    // the queue holds a message. A backend without events just sleeps.
    virtual void WaitEvents(uint32_t ms) { Sleep(ms); }

    virtual WindowHandle CreateNativeWindow(const WindowDesc& desc) = 0;
    virtual void DestroyNativeWindow(WindowHandle window) = 0;
    virtual void SetCaption(WindowHandle window, const std::string& text) = 0;
    // Outer frame position; width and height of the whole window.
    virtual Rect WindowRect(WindowHandle window) = 0;
    virtual Rect ClientRect(WindowHandle window) = 0;
    // Makes the client area exactly width x height, fixed in size.
    virtual void SetClientSize(WindowHandle window, int32_t width, int32_t height) = 0;
    virtual void Show(WindowHandle window, bool visible) = 0;
    virtual void SetSmallIcon(WindowHandle window, const IconImage& icon) = 0;
    virtual int32_t GetSystemMetric(SystemMetric which) = 0;

    // Drawing into the window's own image; the screen follows at its pace.
    virtual void FillWindowRect(WindowHandle window, const Rect& rect, uint32_t rgb) = 0;
    virtual void CopyToWindow(WindowHandle window, int32_t dx, int32_t dy, int32_t w, int32_t h,
                              const PixelView& src, int32_t sx, int32_t sy) = 0;
    virtual void StretchToWindow(WindowHandle window, const Rect& dst, const PixelView& src,
                                 const Rect& srcRect) = 0;

    // Modal boxes. While one is open the backend keeps dispatching the
    // queue's messages (input to the main window is blocked).
    virtual int ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& title,
                               uint32_t type) = 0;
    virtual void ShowAboutBox(WindowHandle owner, const AboutBoxDesc& desc) = 0;
    // A modal dialog from a template (platform/Dialogs.h); the default, for a
    // backend without dialogs, answers IDCANCEL without showing anything.
    virtual int32_t RunModalDialog(WindowHandle owner, const DialogTemplate& dialog, DialogHandler& handler);

    // ---- display modes, full screen and the picture loader (see the block
    // of free functions below) ----
    virtual bool EnumDisplayMode(int32_t index, DisplayMode& out);
    virtual bool TestDisplayMode(const DisplayMode& mode);
    virtual bool CurrentDisplayMode(DisplayMode& out);
    virtual bool ChangeDisplayMode(const DisplayMode* mode);
    virtual void SetWindowFrame(WindowHandle window, const Rect& frame);
    virtual void SetWindowDecorated(WindowHandle window, bool captionAndSystemMenu);
    virtual Rect FrameForClient(WindowHandle window, const Rect& client, bool withMenu);
    virtual void BringToTop(WindowHandle window);
    // The pointer's look over the window's client area.
    virtual void SetCursor(WindowHandle window, Cursor cursor);
    virtual int DecodePicture(const uint8_t* data, size_t size, DecodedPicture& out);
    // ---- sound ----
    // The sound device that mixes every sound buffer into the output; null
    // when the backend has none (the engine then plays nothing).
    virtual SoundDevice* Audio() { return nullptr; }
    // ---- music files and movies ----
    // A new player (for a movie when video is true); null when the backend
    // cannot make one.
    virtual std::unique_ptr<MediaPlayer> CreateMediaPlayer(bool video);

    // ---- special folders (the save folder's choice) ----
    // The folders that installed programs live below (/usr and /opt), and
    // the user's application-data folder ($XDG_DATA_HOME, else
    // ~/.local/share; empty when neither is known). No trailing slash.
    virtual std::vector<std::string> ProgramFilesFolders();
    virtual std::string AppDataFolder();
    // ---- end of special folders ----
};

// The installed backend; before any is installed, a stand-in that has only
// the clock, the executable's path and the time of day.
Backend& Current();
void Install(Backend* backend);
// Builds the window registry, the message queue and the stand-in backend at
// once. An object of static storage that calls it in its constructor is
// destroyed before them at exit (the application object's window ends
// through the registry).
void PrepareRegistries();

// SIGTERM and SIGINT: once caught, they only set a flag that the game loop
// takes and answers with the close of a confirmed exit question.
void CatchTerminationSignals();
void ReleaseTerminationSignals();  // the default actions again
bool TakeTerminationRequest();     // true once per caught signal

// ---- services ----
uint32_t GetTickCount();
void Sleep(uint32_t ms);
std::string ModuleFileName();
// The application's title: the program's file name without its extension.
std::string ApplicationTitle();
std::time_t TimeOfDay();
// The program's arguments joined by blanks, as one command line.
void SetCommandLine(int argc, char** argv);
void SetCommandLine(const std::string& line);
std::string CommandLine();

// ---- special folders ----
std::vector<std::string> ProgramFilesFolders();
std::string AppDataFolder();

// ---- sound ----
// The installed backend's sound device, or null.
SoundDevice* AudioDevice();

// ---- music files and movies ----
std::unique_ptr<MediaPlayer> CreateMediaPlayer(bool video);

// ---- windows ----
WindowHandle CreateMainWindow(const WindowDesc& desc);
void DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void SetCaption(WindowHandle window, const std::string& text);
Rect GetWindowRect(WindowHandle window);
Rect GetClientRect(WindowHandle window);
void SetClientSize(WindowHandle window, int32_t width, int32_t height);
void ShowWindow(WindowHandle window, bool visible);
void SetSmallIcon(WindowHandle window, const IconImage& icon);
int32_t GetSystemMetric(SystemMetric which);
void FillWindowRect(WindowHandle window, const Rect& rect, uint32_t rgb);
void CopyToWindow(WindowHandle window, int32_t dx, int32_t dy, int32_t w, int32_t h, const PixelView& src,
                  int32_t sx, int32_t sy);
void StretchToWindow(WindowHandle window, const Rect& dst, const PixelView& src, const Rect& srcRect);
int MessageBox(WindowHandle owner, const std::string& text, const std::string& title, uint32_t type);
void ShowAboutBox(WindowHandle owner, const AboutBoxDesc& desc);

// ---- the thread's message queue ----
void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int exitCode);
// Removes the next message if there is one; never waits.
bool PeekMessage(Message& out);
// Removes the first waiting message of that kind for the window (after the
// backend delivered its pending input); false when none waits.
bool RemoveMessage(WindowHandle window, uint32_t message);
// Blocks until a message waits (input, a post, a paint, a due timer) or
// maxMs passed, whichever is first; returns at once when one waits already.
void WaitMessage(uint32_t maxMs);
void TranslateMessage(const Message& message);
intptr_t DispatchMessage(const Message& message);
void SetTimer(WindowHandle window, uintptr_t id, uint32_t intervalMs);
void KillTimer(WindowHandle window, uintptr_t id);
// Marks part of a window as needing a repaint (WM_PAINT when nothing else waits).
void InvalidateRect(WindowHandle window, const Rect& rect);
// The rectangle of the WM_PAINT message removed last for that window.
Rect PaintRect(WindowHandle window);
// One round of a modal loop: dispatches every waiting message except input
// to the owner window. Returns false once WM_QUIT was seen (it stays queued).
bool PumpModal(WindowHandle owner);

bool IsInputMessage(uint32_t message);

// ---- display modes, full screen and the picture loader ----
// Display modes of the current screen by number from 0 until false. A
// desktop whose modes cannot really change lists the game's emulated modes.
bool EnumDisplayMode(int32_t index, DisplayMode& out);
bool TestDisplayMode(const DisplayMode& mode);
// The mode the screen shows now (the desktop, or the mode changed to).
bool CurrentDisplayMode(DisplayMode& out);
// Changes to mode for full screen; null goes back to the desktop's mode.
bool ChangeDisplayMode(const DisplayMode* mode);
// Places the whole window (outer frame, screen coordinates).
void SetWindowFrame(WindowHandle window, const Rect& frame);
// Gives or takes the caption and system menu; the frame stays put.
void SetWindowDecorated(WindowHandle window, bool captionAndSystemMenu);
// The outer frame that gives the client rectangle for the window's style.
Rect FrameForClient(WindowHandle window, const Rect& client, bool withMenu);
void BringToTop(WindowHandle window);
// WM_SETCURSOR's default handling gives the client area the class cursor.
void SetCursor(WindowHandle window, Cursor cursor);
// Decodes a picture file of any format the platform reads. 0 decoded;
// 1 the data could not be taken; 2 the loader refused it; 3 it could not be
// rendered into the bitmap.
int DecodePicture(const uint8_t* data, size_t size, DecodedPicture& out);
// The built-in reader of uncompressed BMP files (8, 24 and 32 bits), the
// loader of backends that have none of their own.
int DecodeBmp(const uint8_t* data, size_t size, DecodedPicture& out);

}  // namespace platform
