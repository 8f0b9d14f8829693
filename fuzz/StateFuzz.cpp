// The state blocks of a save: the drawing state, the text window, the choice
// window, the sound manager (read into the running demo game midway, which
// then plays on) and a clickable map's block. The first byte chooses the
// block, the rest is the block.
#include "compositor/CDraw.h"
#include "executive/MainExecutive.h"
#include "fuzz/FuzzSupport.h"
#include "textwindow/ClickableMap.h"

namespace {

CData* Part(MainExecutive& e, uint8_t which) {
    switch (which % 4) {
        case 0: return &e.Draw;
        case 1: return &e.TextWin;
        case 2: return &e.TextWin.SelectWin;
        default: return &e.Audio;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (size_t(1) << 20)) return 0;
    const uint8_t which = data[0];
    const uint8_t* block = data + 1;
    const int32_t n = int32_t(size - 1);
    if (which == 4) {
        GGClickableMap map;
        map.SetBlock(block, n);
        map.LoadState();
        map.SaveState();
        return 0;
    }
    fuzz::RunDemoGame({}, 40, [&](MainExecutive& e) {
        CData* part = Part(e, which);
        part->SetBlock(block, n);
        part->LoadState();
    });
    return 0;
}
