/*
 * Simulates a windowing system in memory: windows are records in a map, their pixels plain byte
 * arrays, and input becomes messages posted to ThreadQueue(). Time is the counter now_; WaitEvents
 * moves it, and both it and PumpEvents then post the scheduled input that has fallen due. The
 * first window created becomes the main one, which injected input and PixelAt refer to. Drawing
 * clips to the client area and stores RGB rows top-down. Message boxes take their answers from a
 * queue, are logged, and run modal rounds while the clock advances.
 */
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>

#include "platform/MessageQueue.h"

namespace platform {

HeadlessBackend::HeadlessBackend() = default;

void HeadlessBackend::Inject(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Message m{main_, message, wParam, lParam, now_, {}};
    // Only messages from WM_MOUSEMOVE to WM_RBUTTONUP take a point from lParam; the wheel message
    // lies outside that range, so its pt stays zero.
    if (message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP) m.pt = {XFromLParam(lParam), YFromLParam(lParam)};
    ThreadQueue().Post(m);
}

// The key-data word: bit 29 is set while Alt is held, bit 30 on a repeat,
// bit 31 on a release.
void HeadlessBackend::KeyDown(uint32_t vk, bool alt) {
    // The low bits hold a repeat count of 1, so with Alt the word is 0x20000001.
    Inject(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, alt ? intptr_t(1) << 29 | 1 : 1);
}

void HeadlessBackend::KeyUp(uint32_t vk, bool alt) {
    // Bit 30 is set as well as bit 31, because the key was down before its release; with Alt the
    // word becomes 0xE0000001.
    intptr_t data = intptr_t(0xC0000001u) | (alt ? intptr_t(1) << 29 : 0);
    Inject(alt ? WM_SYSKEYUP : WM_KEYUP, vk, data);
}

void HeadlessBackend::MouseMove(int x, int y) { Inject(WM_MOUSEMOVE, 0, MakeLParam(x, y)); }

void HeadlessBackend::LeftClick(int x, int y) {
    // wParam tells which buttons are down: 1 for the left one during the press, 0 once it is
    // released.
    Inject(WM_LBUTTONDOWN, 1, MakeLParam(x, y));
    Inject(WM_LBUTTONUP, 0, MakeLParam(x, y));
}

void HeadlessBackend::RightClick(int x, int y) {
    Inject(WM_RBUTTONDOWN, 2, MakeLParam(x, y));
    Inject(WM_RBUTTONUP, 0, MakeLParam(x, y));
}

void HeadlessBackend::Wheel(int notches) {
    // The signed distance sits in the upper 16 bits of wParam. One notch toward the player gives
    // -120, so wParam is 0xFF880000; the int16_t cast limits the distance to 16 bits.
    Inject(WM_MOUSEWHEEL, uintptr_t(uint32_t(int16_t(notches * WHEEL_DELTA)) << 16), 0);
}

void HeadlessBackend::InjectAt(uint32_t tick, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // upper_bound places a new entry behind those of the same tick, so inputs due together arrive
    // in the order they were injected.
    auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), tick,
                               [](uint32_t t, const ScheduledInput& s) { return t < s.tick; });
    scheduled_.insert(at, ScheduledInput{tick, message, wParam, lParam});
}

void HeadlessBackend::DeliverScheduled() {
    // The signed difference keeps the test right when the clock wraps: at now_ 5, a tick of
    // 0xFFFFFFFE is 7 ms overdue and not far in the future.
    while (!scheduled_.empty() && int32_t(now_ - scheduled_.front().tick) >= 0) {
        const ScheduledInput s = scheduled_.front();
        scheduled_.erase(scheduled_.begin());
        Inject(s.message, s.wParam, s.lParam);
    }
}

void HeadlessBackend::PumpEvents() { DeliverScheduled(); }

void HeadlessBackend::WaitEvents(uint32_t ms) {
    waits.push_back(ms);
    const uint32_t end = now_ + ms;
    // From 1000, a wait of 50 ends at 1020 if the first input is due then, and at 1050 if it is
    // due at 1100. Input already overdue does not shorten the wait; it is delivered after the full
    // time.
    if (!scheduled_.empty() && int32_t(end - scheduled_.front().tick) >= 0 &&
        int32_t(scheduled_.front().tick - now_) > 0)
        now_ = scheduled_.front().tick;
    else
        now_ = end;
    DeliverScheduled();
}

void HeadlessBackend::CloseBox() { Inject(WM_CLOSE); }

void HeadlessBackend::MenuCommand(uint32_t id) { Inject(WM_COMMAND, id, 0); }

HeadlessBackend::Window* HeadlessBackend::Find(WindowHandle h) {
    auto it = windows_.find(h);
    return it == windows_.end() ? nullptr : &it->second;
}

const HeadlessBackend::Window* HeadlessBackend::WindowState(WindowHandle h) const {
    auto it = windows_.find(h);
    return it == windows_.end() ? nullptr : &it->second;
}

uint32_t HeadlessBackend::PixelAt(int x, int y) const {
    const Window* w = WindowState(main_);
    // Outside the client area, or without a main window, the result is 0, the same as a black
    // pixel.
    if (!w || x < 0 || y < 0 || x >= w->clientWidth || y >= w->clientHeight) return 0;
    size_t i = (size_t(y) * size_t(w->clientWidth) + size_t(x)) * 3;
    return uint32_t(w->image[i]) << 16 | uint32_t(w->image[i + 1]) << 8 | w->image[i + 2];
}

WindowHandle HeadlessBackend::CreateNativeWindow(const WindowDesc& desc) {
    WindowHandle h = next_++;
    Window w;
    w.caption = desc.caption;
    // In desc.frame, right and bottom hold the width and height; the stored frame holds edges, so
    // they are added to left and top.
    w.frame = {desc.frame.left, desc.frame.top, desc.frame.left + desc.frame.right,
               desc.frame.top + desc.frame.bottom};
    if (desc.menu) w.menu = *desc.menu;
    int32_t menu = w.menu.empty() ? 0 : kMenuBar;
    // The client area is what borders, caption and menu bar leave: a 648 by 532 frame gives 640 by
    // 500, or 640 by 480 with a menu. Tiny frames stop at zero.
    w.clientWidth = std::max(0, w.frame.Width() - 2 * kFrame);
    w.clientHeight = std::max(0, w.frame.Height() - 2 * kFrame - kCaption - menu);
    w.image.assign(size_t(w.clientWidth) * size_t(w.clientHeight) * 3, 0);
    windows_[h] = std::move(w);
    // Once the main window is destroyed main_ is 0 again, so the next window created takes its
    // place.
    if (!main_) main_ = h;
    return h;
}

void HeadlessBackend::DestroyNativeWindow(WindowHandle window) {
    windows_.erase(window);
    if (main_ == window) main_ = 0;
}

void HeadlessBackend::SetCaption(WindowHandle window, const std::string& text) {
    if (Window* w = Find(window)) w->caption = text;
}

Rect HeadlessBackend::WindowRect(WindowHandle window) {
    Window* w = Find(window);
    return w ? w->frame : Rect{};
}

Rect HeadlessBackend::ClientRect(WindowHandle window) {
    Window* w = Find(window);
    return w ? Rect{0, 0, w->clientWidth, w->clientHeight} : Rect{};
}

void HeadlessBackend::SetClientSize(WindowHandle window, int32_t width, int32_t height) {
    Window* w = Find(window);
    if (!w) return;
    // Works CreateNativeWindow's sum backwards with the top left corner fixed: a 640 by 480 client
    // without a menu needs a 648 by 512 frame. The image is reallocated black, so the old pixels
    // are lost.
    int32_t menu = w->menu.empty() ? 0 : kMenuBar;
    w->clientWidth = width;
    w->clientHeight = height;
    w->frame.right = w->frame.left + width + 2 * kFrame;
    w->frame.bottom = w->frame.top + height + 2 * kFrame + kCaption + menu;
    w->image.assign(size_t(width) * size_t(height) * 3, 0);
}

void HeadlessBackend::Show(WindowHandle window, bool visible) {
    if (Window* w = Find(window)) {
        w->visible = visible;
        if (visible) InvalidateRect(window, {0, 0, w->clientWidth, w->clientHeight});
    }
}

void HeadlessBackend::SetSmallIcon(WindowHandle window, const IconImage& icon) {
    if (Window* w = Find(window)) w->icon = icon;
}

int32_t HeadlessBackend::GetSystemMetric(SystemMetric which) {
    switch (which) {
        case SM_CYMENU: return kMenuBar;
        case SM_CYCAPTION: return kCaption;
        case SM_CXSCREEN: return 1920;
        case SM_CYSCREEN: return 1080;
    }
    return 0;
}

void HeadlessBackend::FillWindowRect(WindowHandle window, const Rect& rect, uint32_t rgb) {
    Window* w = Find(window);
    if (!w) return;
    // Clipping first keeps the index below inside the image; a rectangle wholly outside leaves an
    // empty loop.
    int32_t x0 = std::max(0, rect.left), y0 = std::max(0, rect.top);
    int32_t x1 = std::min(w->clientWidth, rect.right), y1 = std::min(w->clientHeight, rect.bottom);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            uint8_t* p = &w->image[(size_t(y) * size_t(w->clientWidth) + size_t(x)) * 3];
            p[0] = uint8_t(rgb >> 16);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb);
        }
}

void HeadlessBackend::CopyToWindow(WindowHandle window, int32_t dx, int32_t dy, int32_t cw, int32_t ch,
                                   const PixelView& src, int32_t sx, int32_t sy) {
    Window* w = Find(window);
    if (!w || !src.bits) return;
    for (int32_t y = 0; y < ch; ++y) {
        int32_t ty = dy + y, fy = sy + y;
        // Target and source are checked pixel by pixel, so a copy that hangs over either edge
        // loses those pixels without shifting the rest.
        if (ty < 0 || ty >= w->clientHeight || fy < 0 || fy >= src.height) continue;
        // Source rows are stored bottom-up: in a view 480 high, row 0 starts at 479 * stride.
        const uint8_t* row = src.bits + size_t(src.height - 1 - fy) * size_t(src.stride);
        for (int32_t x = 0; x < cw; ++x) {
            int32_t tx = dx + x, fx = sx + x;
            if (tx < 0 || tx >= w->clientWidth || fx < 0 || fx >= src.width) continue;
            const uint8_t* s = row + size_t(fx) * 3;
            uint8_t* p = &w->image[(size_t(ty) * size_t(w->clientWidth) + size_t(tx)) * 3];
            // The source stores blue first and the window image red first.
            p[0] = s[2];
            p[1] = s[1];
            p[2] = s[0];
        }
    }
}

void HeadlessBackend::StretchToWindow(WindowHandle window, const Rect& dst, const PixelView& src,
                                      const Rect& srcRect) {
    Window* w = Find(window);
    if (!w || !src.bits || dst.IsEmpty() || srcRect.IsEmpty()) return;
    for (int32_t y = dst.top; y < dst.bottom; ++y) {
        if (y < 0 || y >= w->clientHeight) continue;
        // Nearest-neighbour scaling: with 100 source rows on 200 target rows, offset 51 reads
        // source row 25. The 64-bit product cannot overflow, and clipping only skips pixels, so it
        // does not change the scale.
        int32_t fy = srcRect.top + int32_t(int64_t(y - dst.top) * srcRect.Height() / dst.Height());
        if (fy < 0 || fy >= src.height) continue;
        const uint8_t* row = src.bits + size_t(src.height - 1 - fy) * size_t(src.stride);
        for (int32_t x = dst.left; x < dst.right; ++x) {
            if (x < 0 || x >= w->clientWidth) continue;
            int32_t fx = srcRect.left + int32_t(int64_t(x - dst.left) * srcRect.Width() / dst.Width());
            if (fx < 0 || fx >= src.width) continue;
            const uint8_t* s = row + size_t(fx) * 3;
            uint8_t* p = &w->image[(size_t(y) * size_t(w->clientWidth) + size_t(x)) * 3];
            p[0] = s[2];
            p[1] = s[1];
            p[2] = s[0];
        }
    }
}

void HeadlessBackend::Hold(WindowHandle owner, uint32_t ms) {
    // The modal loop keeps dispatching while the clock runs on.
    for (uint32_t t = 0; t < ms; ++t) {
        // Single steps give each modal round its own clock value, where one jump would skip the
        // times between.
        now_ += 1;
        PumpModal(owner);
    }
}

int HeadlessBackend::ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& title,
                                    uint32_t type) {
    Box box{text, title, type, 0};
    Answer answer{(type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK, 0};
    if (!answers_.empty()) {
        // The answer is taken before any modal round, so a box opened by a handler meanwhile gets
        // the next one. The scripted button is returned without a check against the box type.
        answer = answers_.front();
        answers_.pop_front();
    }
    box.answer = answer.button;
    boxes_.push_back(box);
    // This round runs even when holdMs is 0.
    PumpModal(owner);
    Hold(owner, answer.holdMs);
    // The local box is passed, not a reference into boxes_, which would dangle if onBox showed
    // another box and the vector grew.
    if (onBox) onBox(box);
    return answer.button;
}

void HeadlessBackend::ShowAboutBox(WindowHandle owner, const AboutBoxDesc& desc) {
    aboutBoxes.push_back(desc);
    PumpModal(owner);
}

}  // namespace platform
