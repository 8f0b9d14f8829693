// The whole save-image applier on a headless engine: each input goes
// through the check a load makes and, whatever it says, through
// ApplySaveImage itself (which takes any image whose framing is whole), and
// the engine as the image left it is saved again. The engine lives across
// inputs, so state one image leaves is what the next one is applied over.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "executive/MainExecutive.h"
#include "platform/MessageQueue.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/TextWindowFixture.h"

namespace {

MainExecutive& Engine() {
    static platform::HeadlessBackend backend;
    static MainExecutive* engine = [] {
        platform::Install(&backend);
        auto* m = new MainExecutive();
        m->NV = 64;
        for (int32_t i = 0; i <= m->NV; ++i) m->NormalVariables[i] = 0;
        for (int32_t key = 1; key <= 4; ++key) m->ScriptArrays[key];
        m->EngineRunning = 1;
        m->SaveVersion = 1;
        m->Draw.CreateBackBuffer(200, 150, 8);  // small: each input redraws the screen
        m->Draw.LayerCount = 8;
        m->TextWin.Fonts.Enumerate = [] {
            return std::vector<platform::FontFace>{{"Ink", "Ink", platform::TRUETYPE_FONTTYPE, 128}};
        };
        m->TextWin.Fonts.EnumerateFallback = m->TextWin.Fonts.Enumerate;
        // A block of ink per character: no font files are read.
        m->TextWin.Fonts.Create = [](const platform::LogFont& lf) {
            return std::make_unique<textfixture::BlockFont>(lf.height, 0, lf.height / 2);
        };
        m->SetupTextWindow();
        return m;
    }();
    return *engine;
}

}  // namespace

// The engine's own image as a seed in the corpus folder named on the
// command line (the first argument that is a folder).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    MainExecutive& m = Engine();
    m.BuildSaveImage();
    for (int i = 1; i < *argc; ++i) {
        struct stat st;
        if ((*argv)[i][0] == '-' || ::stat((*argv)[i], &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        std::ofstream(std::string((*argv)[i]) + "/engine-built.img", std::ios::binary)
            .write(reinterpret_cast<const char*>(m.SaveImage.data()), m.SaveImage.size());
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MainExecutive& m = Engine();
    if (size > (size_t(1) << 22)) return 0;
    m.SaveImageLoadable(data, size);
    m.SaveImage.Clear();
    m.SaveImage.Append(data, int32_t(size));
    m.ApplySaveImage();
    m.BuildSaveImage();
    platform::ThreadQueue().Reset();
    return 0;
}
