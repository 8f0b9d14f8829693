#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "archives/CPicture.h"
#include "archives/LZW.h"
#include "compositor/CDraw.h"

// Small in-memory pictures and a compositor over a tiny back buffer.

using Bgr = std::array<uint8_t, 3>;

// The pixel at screen (x, y) of the back buffer, through the bottom-up rows.
inline Bgr ScreenAt(const CDraw& d, int x, int y) {
    const uint8_t* p = d.Pixels + (size_t(d.ScreenHeight - 1 - y) * size_t(d.ScreenWidth) + size_t(x)) * 3;
    return {p[0], p[1], p[2]};
}
inline void SetScreen(CDraw& d, int x, int y, Bgr c) {
    uint8_t* p = d.Pixels + (size_t(d.ScreenHeight - 1 - y) * size_t(d.ScreenWidth) + size_t(x)) * 3;
    p[0] = c[0];
    p[1] = c[1];
    p[2] = c[2];
}
inline void FillScreen(CDraw& d, Bgr c) {
    for (int y = 0; y < d.ScreenHeight; ++y)
        for (int x = 0; x < d.ScreenWidth; ++x) SetScreen(d, x, y, c);
}

// A picture of w x h at (x, y) with the given flags and all four planes; the
// pixel of picture row py (counted from the top) starts at index
// (h - 1 - py) x w + px.
inline PicturePtr MakePicture(int w, int h, uint8_t flags, int x = 0, int y = 0, int number = 1) {
    PicturePtr p = CPicture::New();
    p->Create(x, y, w, h);
    p->Flags = flags;
    p->Number = number;
    return p;
}
inline size_t IndexOf(const CPicture& p, int px, int py) { return size_t(p.Height - 1 - py) * size_t(p.Width) + size_t(px); }
inline void SetPixel(CPicture& p, int px, int py, Bgr c) {
    size_t i = IndexOf(p, px, py) * 3;
    p.ColourPlane[i] = c[0];
    p.ColourPlane[i + 1] = c[1];
    p.ColourPlane[i + 2] = c[2];
}
inline void SetOpaque(CPicture& p, int px, int py) { p.OpaqueMask[IndexOf(p, px, py)] = 1; }
inline void SetPartial(CPicture& p, int px, int py, Bgr alpha) {
    size_t i = IndexOf(p, px, py);
    p.PartialMask[i] = 1;
    p.AlphaPlane[i * 3] = alpha[0];
    p.AlphaPlane[i * 3 + 1] = alpha[1];
    p.AlphaPlane[i * 3 + 2] = alpha[2];
}
// A picture filled with one colour, every pixel opaque in its mask.
inline PicturePtr SolidPicture(int w, int h, Bgr c, uint8_t flags = 0, int number = 1) {
    PicturePtr p = MakePicture(w, h, flags, 0, 0, number);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SetPixel(*p, x, y, c);
            SetOpaque(*p, x, y);
        }
    return p;
}

// A compositor with a w x h back buffer and LayerCount layers, and an
// archive manager whose cache the tests fill with SetPicture.
class LayersTest : public ::testing::Test {
protected:
    void Create(int w, int h, int layers, uint32_t background = 0x000000) {
        draw.BackgroundColour = background;
        draw.CreateBackBuffer(w, h, layers);
    }
    // Stores picture under its number as a load would leave it: one use.
    PicturePtr Cache(PicturePtr p) {
        p->UseCount = 1;
        lzw.SetPicture(p->Number, p);
        return p;
    }
    CDraw draw;
    LZW lzw;
};
