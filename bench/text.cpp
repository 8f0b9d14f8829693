#include <benchmark/benchmark.h>

#include "textwindow/CTextWin.h"

namespace {

// A message window set up with the installed fonts at size 24 and a cached
// character with its outline, drawn again and again on the chosen path, in
// white or in a colour (which the plain path draws as a gradient).
void DrawCachedChar(benchmark::State& state, int smooth, uint32_t colour) {
    SystemDefinitions defs;
    for (auto [key, value] : {std::pair{"W:", 800}, {"H:", 600}, {"F:", 24}, {"N:", 2}, {"AR:", 800}, {"AB:", 600}})
        defs.Set(key, value);
    CTextWin win;
    win.TextColour = colour;
    win.Setup(defs, "", "", "", 0);
    win.SmoothGlyphs = smooth;
    win.MsPerChar = 30;
    FrameBitmap frame;
    frame.Create(800, 600);
    win.Page.CursorX = 100;
    win.Page.CursorY = 100;
    win.DrawChar(frame.View(), 0, 0x82A0, 0);
    for (auto _ : state) {
        win.DrawChar(frame.View(), 0, 0x82A0, 0);
        benchmark::DoNotOptimize(frame.View().bits);
    }
}

}  // namespace

BENCHMARK_CAPTURE(DrawCachedChar, plain, 0, kWhite);
BENCHMARK_CAPTURE(DrawCachedChar, smoothed, 1, kWhite);
BENCHMARK_CAPTURE(DrawCachedChar, plain_graded, 0, MakeColour(40, 90, 200));
BENCHMARK_CAPTURE(DrawCachedChar, smoothed_graded, 1, MakeColour(40, 90, 200));
