// A save image loaded into the running demo game, as a load does it: the
// demo starts once at its tour (its message window framed by the frame map,
// pictures and display objects on the layers) and lives across inputs; an
// image the load check accepts is applied, the game plays a few turns on
// with a click, and the engine is saved again. Images the check refuses
// change nothing, as in the game.
#include <cstddef>
#include <cstdint>

#include "app/VelamorApp.h"
#include "fuzz/FuzzSupport.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

CVelamorApp* Game() {
    static CVelamorApp* app = [] {
        CVelamorApp* started = fuzz::StartDemoGame("20");
        if (!started) __builtin_trap();  // the demo itself must start
        return started;
    }();
    return app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CVelamorApp* app = Game();
    MainExecutive& e = app->Engine();
    if (size > (size_t(1) << 22) || e.EngineRunning != 1) return 0;
    if (e.SaveImageLoadable(data, size)) {
        e.SaveImage.Clear();
        e.SaveImage.Append(data, int32_t(size));
        e.ApplySaveImage();
    }
    platform::HeadlessBackend& backend = fuzz::HeadlessPlatform();
    for (int turn = 0; turn < 6 && e.EngineRunning == 1; ++turn) {
        if (turn == 3) backend.LeftClick(400, 300);
        backend.Advance(16);
        if (!app->LoopTurn()) break;
    }
    e.BuildSaveImage();
    return 0;
}
