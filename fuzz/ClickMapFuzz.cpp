// Clickable-map definitions: built into a map, hit-tested over the screen,
// their state block saved and read back, reset.
#include "fuzz/FuzzSupport.h"
#include "textwindow/ClickableMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (size_t(1) << 20)) return 0;
    GGClickableMap map;
    map.LoadDefinition(data, int32_t(size));
    for (int32_t y = -8; y < 640; y += 37)
        for (int32_t x = -8; x < 840; x += 41) {
            map.RectHitTest(x, y);
            map.HitTest(x, y, false);
            map.HitTest(x, y, true);
        }
    for (const auto& button : map.Buttons) {
        button->StateImageIds();
        button->StatePositions();
    }
    map.SaveState();
    map.LoadState();
    map.ResetButtons();
    map.Reset();
    return 0;
}
