#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/FontText.h"

// A 24-bit bitmap the glyph code draws into: blue, green, red bytes, rows
// bottom-up (screen row y is bitmap row height - 1 - y). The message window
// lays its text out in the back buffer's own size (800 x 600 when the game
// names none); every write is clipped to the bitmap.
struct FrameBuffer {
    uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // bytes from one row to the next

    static constexpr int32_t kFrameWidth = 800;
    static constexpr int32_t kFrameHeight = 600;

    bool Contains(int32_t x, int32_t y) const { return bits && x >= 0 && y >= 0 && x < width && y < height; }
    // The pixel at screen (x, y); only for positions inside the bitmap.
    uint8_t* At(int32_t x, int32_t y) const {
        return bits + size_t(height - 1 - y) * size_t(stride) + size_t(x) * 3;
    }
    platform::TextTarget Target() const { return {bits, width, height, stride}; }
};

// A bitmap that owns its pixels (the message window's text and scratch bitmaps).
// The pixels start black. They come from calloc, whose large blocks are
// fresh zero pages the system maps on first use: a bitmap costs nothing up
// front for the parts never drawn (the scratch bitmap is mostly unused).
class FrameBitmap {
public:
    void Create(int32_t width, int32_t height) {
        const size_t bytes = size_t(width) * 3 * size_t(height);
        pixels_.reset(bytes ? static_cast<uint8_t*>(std::calloc(bytes, 1)) : nullptr);
        if (bytes && !pixels_) throw std::bad_alloc();
        view_ = {pixels_.get(), width, height, width * 3};
    }
    bool HasBitmap() const { return view_.bits != nullptr; }
    const FrameBuffer& View() const { return view_; }

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t[], Free> pixels_;
    FrameBuffer view_;
};
