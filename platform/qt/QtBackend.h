#pragma once
#include <memory>

#include "platform/Platform.h"

namespace platform {

// The backend players run: one Qt window per engine window, native input
// turned into queued messages, modal boxes that keep the queue flowing.
// This header names no Qt type, so the application can include it freely.
class QtBackend : public Backend {
public:
    // Starts the Qt application; argc and argv must outlive the backend.
    QtBackend(int& argc, char** argv);
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    void PumpEvents() override;
    // Blocks in Qt's event loop until input or a timer arrives, or ms pass.
    void WaitEvents(uint32_t ms) override;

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
    // Template dialogs of Qt widgets (platform/qt/TemplateDialog.cpp).
    int32_t RunModalDialog(WindowHandle owner, const DialogTemplate& dialog, DialogHandler& handler) override;

    // ---- display modes and full screen (platform/qt/QtDisplay.cpp) ----
    // No mode of the screen really changes: the game's size is offered at
    // 32 and 24 bits, and a changed mode shows the window scaled over the
    // whole screen, keeping its shape.
    bool EnumDisplayMode(int32_t index, DisplayMode& out) override;
    bool TestDisplayMode(const DisplayMode& mode) override;
    bool CurrentDisplayMode(DisplayMode& out) override;
    bool ChangeDisplayMode(const DisplayMode* mode) override;
    void SetWindowFrame(WindowHandle window, const Rect& frame) override;
    void SetWindowDecorated(WindowHandle window, bool captionAndSystemMenu) override;
    Rect FrameForClient(WindowHandle window, const Rect& client, bool withMenu) override;
    void BringToTop(WindowHandle window) override;
    void SetCursor(WindowHandle window, Cursor cursor) override;

    // Sound: the SDL2 output, opened on first use.
    SoundDevice* Audio() override;
    // Music files and movies: Qt Multimedia players (platform/qt/QtMediaPlayer.cpp).
    std::unique_ptr<MediaPlayer> CreateMediaPlayer(bool video) override;
    // ---- the platform picture loader (platform/qt/QtPictureLoader.cpp) ----
    int DecodePicture(const uint8_t* data, size_t size, DecodedPicture& out) override;

    // For tests: a pixel of the window's own image as 0xRRGGBB (0 outside).
    uint32_t WindowPixel(WindowHandle window, int32_t x, int32_t y) const;

private:
    std::unique_ptr<SoundDevice> audio_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
