#pragma once
#include <memory>

#include "executive/MainExecutive.h"
#include "tests/executive/SceneBuilder.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TextWindowFixture.h"

// An engine with an 800 x 600 back buffer (or another size, Start) of eight layers on black, a message
// window with the block font (cells 19 wide, advance 20, lines 20 high and
// 24 apart, text area (0, 0)-(200, 100)), a pop-up frame of 10 x 10 pieces
// in kFrameColour and slot pictures 1 ("S:", kMarkedColour) and 2 ("US:",
// kSlotColour), each 100 x 30.
namespace choicefixture {

constexpr uint8_t kKey = 0x33;
constexpr uint8_t kFrameBytes[3] = {0x10, 0x20, 0x30};
constexpr uint8_t kMarkedBytes[3] = {0x00, 0x80, 0x00};
constexpr uint8_t kSlotBytes[3] = {0x80, 0x00, 0x00};

// Ink over the whole cell height, half a cell and a sixteenth wide.
inline std::unique_ptr<platform::Font> InkFont(int32_t h) {
    return std::make_unique<textfixture::BlockFont>(h, 0, h / 2 + h / 16);
}

inline PicturePtr SolidPicture(int32_t w, int32_t h, const uint8_t* bgr, int32_t number) {
    PicturePtr p = CPicture::New();
    p->Create(0, 0, w, h);
    for (size_t i = 0; i < p->ColourPlane.size(); i += 3)
        for (int k = 0; k < 3; ++k) p->ColourPlane[i + size_t(k)] = bgr[k];
    std::fill(p->OpaqueMask.begin(), p->OpaqueMask.end(), uint8_t(1));
    p->Flags = CPicture::kTransparent | CPicture::kMasks;
    p->Number = number;
    return p;
}

// A slot list (command 134) of two rows, "ab" (value 11) and "cd" (12),
// answered into variable 3.
inline scene::Builder SlotListScene() {
    scene::Builder b;
    b.Cmd(134, {scene::N(5), scene::N(7), scene::N(0)})
        .Cmd(135, {scene::N(11)})
        .Msg(kKey, textfixture::Chars("ab"))
        .Cmd(135, {scene::N(12)})
        .Msg(kKey, textfixture::Chars("cd"))
        .Cmd(136, {scene::A(3), scene::N(0)});
    return b;
}

}  // namespace choicefixture

class ChoiceTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Start(800, 600, textfixture::Definitions());
    }
    // A fresh engine with a w x h back buffer and a window set up from defs
    // (whose "W:" and "H:" become w and h).
    void Start(int32_t w, int32_t h, SystemDefinitions defs) {
        using namespace choicefixture;
        m = std::make_unique<MainExecutive>();
        m->NV = 10;
        for (int i = 0; i <= m->NV; ++i) m->NormalVariables[i] = 0;
        m->EngineRunning = 1;
        m->Draw.BackgroundColour = 0;
        m->Draw.CreateBackBuffer(w, h, 8);
        m->Draw.LayerCount = 8;
        defs.Set("W:", w);
        defs.Set("H:", h);
        CTextWin& win = m->TextWin;
        win.Fonts.Enumerate = [] {
            return std::vector<platform::FontFace>{{"Block", "Block", platform::TRUETYPE_FONTTYPE, 128}};
        };
        win.Fonts.Create = [](const platform::LogFont& lf) { return choicefixture::InkFont(lf.height); };
        win.Setup(defs, "", "", "", 0);
        win.Shown = 1;
        win.FrameRect = {0, 0, 220, 120};
        win.Popup.FramePicture = SolidPicture(30, 30, kFrameBytes, 50);
        win.Popup.SliceFramePicture();
        m->Archives.SetPicture(1, SolidPicture(100, 30, kMarkedBytes, 1));
        m->Archives.SetPicture(2, SolidPicture(100, 30, kSlotBytes, 2));
        win.Selectpop.HighlightNumber = 1;
        win.Selectpop.NormalNumber = 2;
    }
    void TearDown() override {
        m.reset();
        HeadlessTest::TearDown();
    }
    void Load(const scene::Builder& b) {
        m->Archives.Scene() = b.Build();
        m->CurrentScene = 0;
        m->Operands.LineFinished = 1;
    }
    // Runs frame steps until the engine waits in ModeChoice (or gives up).
    void RunToChoice(int limit = 40) {
        for (int i = 0; i < limit && m->EngineRunning && m->Mode != ModeChoice; ++i) m->Step(0, nullptr);
    }
    void Run(int steps) {
        for (int i = 0; i < steps && m->EngineRunning; ++i) m->Step(0, nullptr);
    }
    const uint8_t* Pixel(int32_t x, int32_t y) const {
        const CDraw& d = m->Draw;
        return d.Pixels + (size_t(d.ScreenHeight - 1 - y) * size_t(d.ScreenWidth) + size_t(x)) * 3;
    }
    bool PixelIs(int32_t x, int32_t y, const uint8_t* bgr) const {
        const uint8_t* p = Pixel(x, y);
        return p[0] == bgr[0] && p[1] == bgr[1] && p[2] == bgr[2];
    }
    // The darkest red byte inside the rectangle: the glyphs' black outline
    // over the box shows that a row was drawn there.
    int MinRed(const platform::Rect& r) const {
        int least = 255;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) least = std::min(least, int(Pixel(x, y)[2]));
        return least;
    }
    int BoxEntries() const {
        int n = 0;
        for (const auto& [layer, e] : m->Draw.Layers) n += e.PictureNumber == 9999 ? 1 : 0;
        return n;
    }
    int32_t Var(int32_t n) { return m->GetVariable(n); }

    std::unique_ptr<MainExecutive> m;
};
