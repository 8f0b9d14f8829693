#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/HeadlessDialog.h"
#include "platform/headless/HeadlessMedia.h"
#include "platform/headless/HeadlessSound.h"

namespace platform {

// The test backend: no display, a clock that only moves when the engine
// sleeps or the test advances it, input the test injects, and message boxes
// answered from a script that records every box shown.
class HeadlessBackend : public Backend {
public:
    struct Box {
        std::string text;   // Shift-JIS, as the engine passed it
        std::string title;
        uint32_t type = 0;
        int answer = 0;
    };
    struct Answer {
        int button;
        uint32_t holdMs;  // time on the clock the box stays open
    };
    struct Window {
        std::string caption;
        Rect frame;  // left, top, right, bottom of the whole window
        int32_t clientWidth = 0;
        int32_t clientHeight = 0;
        bool visible = false;
        bool decorated = true;  // caption and system menu
        int32_t topCount = 0;   // times brought to the top
        Menu menu;
        IconImage icon;
        std::vector<uint8_t> image;  // client pixels, 0xRRGGBB per pixel, rows top-down
    };

    HeadlessBackend();

    // Clock.
    uint32_t TickCount() override { return now_; }
    void Sleep(uint32_t ms) override { now_ += ms; }
    // Moves the clock on by ms, or only up to the first input scheduled in
    // that time, which it then delivers. Every wait is logged (ms asked).
    void WaitEvents(uint32_t ms) override;
    void PumpEvents() override;
    std::vector<uint32_t> waits;
    void Advance(uint32_t ms) { now_ += ms; }
    void SetTick(uint32_t tick) { now_ = tick; }
    std::string ModuleFileName() override { return moduleFileName; }
    std::time_t TimeOfDay() override { return timeOfDay; }

    std::string moduleFileName = "/nonexistent/velamor";
    std::time_t timeOfDay = 1700000000;

    // Special folders the tests choose; the defaults never name a real
    // folder of the machine.
    std::vector<std::string> ProgramFilesFolders() override { return programFilesFolders; }
    std::string AppDataFolder() override { return appDataFolder; }
    std::vector<std::string> programFilesFolders = {"/usr", "/opt"};
    std::string appDataFolder = "/nonexistent/appdata";

    // Input, stamped with the clock and queued in order.
    void Inject(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    void KeyDown(uint32_t vk, bool alt = false);
    void KeyUp(uint32_t vk, bool alt = false);
    void MouseMove(int x, int y);
    void LeftClick(int x, int y);
    void RightClick(int x, int y);
    void Wheel(int notches);  // positive turns away from the player
    void CloseBox();          // the window manager's close request
    // Input that arrives when the clock reaches tick (stamped with tick).
    void InjectAt(uint32_t tick, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    void MenuCommand(uint32_t id);

    // Message boxes: the answers given in order; an unscripted box gets its
    // default button (OK or Yes).
    void AnswerNext(int button, uint32_t holdMs = 0) { answers_.push_back({button, holdMs}); }
    const std::vector<Box>& Boxes() const { return boxes_; }
    // Called for every box while it is open (after each modal round).
    std::function<void(const Box&)> onBox;

    WindowHandle MainWindow() const { return main_; }
    const Window* WindowState(WindowHandle h) const;
    uint32_t PixelAt(int x, int y) const;  // client pixel as 0xRRGGBB

    // Backend.
    WindowHandle CreateNativeWindow(const WindowDesc& desc) override;
    void DestroyNativeWindow(WindowHandle window) override;
    void SetCaption(WindowHandle window, const std::string& text) override;
    Rect WindowRect(WindowHandle window) override;
    Rect ClientRect(WindowHandle window) override;
    void SetClientSize(WindowHandle window, int32_t width, int32_t height) override;
    void Show(WindowHandle window, bool visible) override;
    void SetSmallIcon(WindowHandle window, const IconImage& icon) override;
    int32_t GetSystemMetric(SystemMetric which) override;
    void FillWindowRect(WindowHandle window, const Rect& rect, uint32_t rgb) override;
    void CopyToWindow(WindowHandle window, int32_t dx, int32_t dy, int32_t w, int32_t h, const PixelView& src,
                      int32_t sx, int32_t sy) override;
    void StretchToWindow(WindowHandle window, const Rect& dst, const PixelView& src, const Rect& srcRect) override;
    int ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& title,
                       uint32_t type) override;
    void ShowAboutBox(WindowHandle owner, const AboutBoxDesc& desc) override;

    std::vector<AboutBoxDesc> aboutBoxes;

    // ---- modal dialogs ----
    // Each dialog shown takes the next script, which plays the player on it
    // once OnInitDialog ran. A dialog without a script, or still open when
    // its script returns, gets the close box. Message boxes its handlers show
    // take the answers of AnswerNext.
    int32_t RunModalDialog(WindowHandle owner, const DialogTemplate& dialog, DialogHandler& handler) override;
    void DriveNextDialog(std::function<void(HeadlessDialog&)> script) { dialogScripts_.push_back(std::move(script)); }
    const std::vector<int32_t>& DialogsShown() const { return dialogsShown_; }  // template ids

    // ---- display modes and full screen ----
    // The modes the imaginary screen offers (tests set them), its desktop
    // mode, and every change asked for (a restore is logged as a zero mode).
    std::vector<DisplayMode> displayModes;
    DisplayMode desktop{1920, 1080, 32, 60};
    bool desktopReadable = true;
    std::vector<DisplayMode> modeChanges;
    bool ModeChanged() const { return changed_; }

    bool EnumDisplayMode(int32_t index, DisplayMode& out) override;
    bool TestDisplayMode(const DisplayMode& mode) override;
    bool CurrentDisplayMode(DisplayMode& out) override;
    bool ChangeDisplayMode(const DisplayMode* mode) override;
    void SetWindowFrame(WindowHandle window, const Rect& frame) override;
    void SetWindowDecorated(WindowHandle window, bool captionAndSystemMenu) override;
    Rect FrameForClient(WindowHandle window, const Rect& client, bool withMenu) override;
    void BringToTop(WindowHandle window) override;
    // Every cursor set, in order, for the tests.
    void SetCursor(WindowHandle, Cursor cursor) override { cursors.push_back(cursor); }
    std::vector<Cursor> cursors;
    // Sound: mixed with the clock above, kept for the tests to inspect.
    SoundDevice* Audio() override { return &speakers_; }
    HeadlessSound& Speakers() { return speakers_; }
    // Music files and movies: fake players on the clock above.
    std::unique_ptr<MediaPlayer> CreateMediaPlayer(bool video) override { return media_.Create(video); }
    HeadlessMedia& Media() { return media_; }

    // Frame sizes of the imaginary window manager.
    static constexpr int32_t kFrame = 4;
    static constexpr int32_t kCaption = 24;
    static constexpr int32_t kMenuBar = 20;

private:
    struct ScheduledInput {
        uint32_t tick;
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    std::vector<ScheduledInput> scheduled_;  // in tick order
    void DeliverScheduled();
    Window* Find(WindowHandle h);
    void FitClientToFrame(Window& w);
    bool changed_ = false;
    DisplayMode shown_;
    void Hold(WindowHandle owner, uint32_t ms);

    // Atomic: the music's worker threads read it through the speakers.
    std::atomic<uint32_t> now_{1000};
    WindowHandle next_ = 1;
    WindowHandle main_ = 0;
    std::map<WindowHandle, Window> windows_;
    std::deque<Answer> answers_;
    std::vector<Box> boxes_;
    std::deque<std::function<void(HeadlessDialog&)>> dialogScripts_;
    std::vector<int32_t> dialogsShown_;
    HeadlessSound speakers_{[this] { return now_.load(); }};
    HeadlessMedia media_{[this] { return now_.load(); }};
};

}  // namespace platform
