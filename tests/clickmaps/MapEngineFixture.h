#pragma once
#include <functional>
#include <memory>
#include <string>

#include "executive/MainExecutive.h"
#include "tests/archives/GameFolder.h"
#include "tests/support/HeadlessFixture.h"
#include "tools/PictureWriter.h"
#include "tools/packlib/SoundEntries.h"
#include "tools/packlib/TableWriters.h"

// An engine started on a packed 160 x 120 game with four display objects and
// two clickable maps over them:
//   pictures: 0 background (grey), 1/2 button A normal/hover (red/green),
//     3/4 button B normal/hover (blue/yellow), 5 idle mark (white), each
//     20 x 20 but the 160 x 120 background;
//   objects: 0 background (cel 1 at (0, 0) layer 0), 1 button A (cels 1, 2
//     at (10, 10) layer 3), 2 button B (cels 1, 2 at (80, 10) layer 3),
//     3 idle mark (cel 1 at (10, 60) layer 2); object 2 has a state 1 at
//     (90, 40) too;
//   map 0 (rectangles): background object 0, idle object 3, button A
//     (10, 10)-(30, 30) value 7 with hover sound 0, button B (80, 10)-(100, 30)
//     value 8 calling scene 5, whose automatic-mode pair is its hover cel;
//     cancel value 9;
//   map 1 (mask 0): button A with code 1 over the square (10, 10)-(30, 30),
//     button B with code 2 over the ellipse in (80, 10)-(100, 30).
// Scene 0 is given by the test; scene 5 returns with ReturnRestore.
class MapEngineTest : public HeadlessTest {
protected:
    static constexpr uint32_t kGrey = 0x808080, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF,
                              kYellow = 0xFFFF00, kWhite = 0xFFFFFF;

    void TearDown() override {
        m.reset();
        game.reset();
        HeadlessTest::TearDown();
    }

    // Packs the game with scene 0 and starts the engine on it. extra adds
    // entries before the write.
    void Start(const std::string& scene0, const std::function<void(GameFolder&)>& extra = {}) {
        m.reset();
        game.reset();
        game = std::make_unique<GameFolder>();
        GameFolder& g = *game;
        g.system.definitions = {{"W:", 160}, {"H:", 120}, {"L:", 8}, {"NV:", 20}, {"GV:", 5}, {"RC:", -1},
                                {"WH:", -1}};
        g.Scene(0, scene0);
        g.Scene(5, "VarSet $2 55\nReturnRestore\n");
        Picture(160, 120, kGrey);
        for (uint32_t colour : {kRed, kGreen, kBlue, kYellow, kWhite}) Picture(20, 20, colour);
        Object("cel 0\nstate 0 0 0 0\n");
        Object("cel 1\ncel 2\nstate 10 10 3 0\n");
        Object("cel 3\ncel 4\nstate 80 10 3 0\nstate 90 40 3 0\n");
        Object("cel 5\nstate 10 60 2 0\n");
        g.Add('e', pack::CompileClickableMap("objects 0\nidle-objects 3\nidle-cels 1\nidle-states 0\n"
                                             "button 1 10 10 30 30\nstate0 2 0\nstate1 1 0\nvalue 7\nsound 0\n"
                                             "button 2 80 10 100 30\nstate0 2 0\nstate1 1 0\nvalue 8\nscene 5\nauto 2 0\n"
                                             "cancel 9\n",
                                             "map0"));
        g.Add('e', pack::CompileClickableMap("button 1 0 1 0 0\nstate1 1 0\nvalue 11\n"
                                             "button 2 0 2 0 0\nstate1 1 0\nvalue 12\nmask 0\n",
                                             "map1"));
        g.Add('o', pack::CompileMaskPicture("size 160 120\nrect 1 10 10 30 30\nellipse 2 80 10 100 30\n", "mask0"));
        g.Add('k', pack::OneShotSoundEntry(Chime(), "chime"));
        if (extra) extra(g);
        g.Write();
        backend->moduleFileName = g.File("velamor");
        m = std::make_unique<MainExecutive>();
        m->Initialize(1);
        ASSERT_EQ(m->EngineRunning, 1) << (backend->Boxes().empty() ? "" : backend->Boxes()[0].text);
    }
    void Picture(int32_t w, int32_t h, uint32_t rgb) {
        picturewriter::RgbaImage image;
        image.width = w;
        image.height = h;
        for (int32_t i = 0; i < w * h; ++i)
            image.rgba.insert(image.rgba.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255});
        game->Add('b', picturewriter::PngEntry(image));
    }
    void Object(const std::string& text) { game->Add('f', pack::CompileDisplayObjectTable(text, "f")); }
    // A short WAVE sound effect: 8-bit mono, 16 samples.
    static std::vector<uint8_t> Chime();

    void Run(int steps) {
        for (int i = 0; i < steps && m->EngineRunning; ++i) m->Step(1, nullptr);
    }
    // Runs until the map takes input (or the steps run out).
    void RunUntilMapActive(int limit = 50) {
        for (int i = 0; i < limit && m->EngineRunning && !m->ClickMapActive; ++i) m->Step(1, nullptr);
    }
    // Runs until no transition is running any more.
    void FinishTransition(int limit = 2000) {
        for (int i = 0; i < limit && m->Draw.TransitionRunning(); ++i) {
            backend->Advance(20);
            m->Step(1, nullptr);
        }
    }
    uint32_t Pixel(int x, int y) {
        const CDraw& d = m->Draw;
        const uint8_t* p = d.Pixels + (size_t(d.ScreenHeight - 1 - y) * size_t(d.ScreenWidth) + size_t(x)) * 3;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // The entries of an owner on the layers, with their pictures' numbers.
    std::vector<LayerEntry> EntriesOf(int owner) {
        std::vector<LayerEntry> out;
        for (const auto& [layer, e] : m->Draw.Layers)
            if (e.Owner == owner) out.push_back(e);
        return out;
    }
    int32_t Var(int32_t n) { return m->GetVariable(n); }
    GGClickableMap& Map(int i) { return *m->ClickMapList[size_t(i)]; }

    std::unique_ptr<GameFolder> game;
    std::unique_ptr<MainExecutive> m;
};

inline std::vector<uint8_t> MapEngineTest::Chime() {
    std::vector<uint8_t> w;
    auto put32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) w.push_back(uint8_t(v >> (8 * k)));
    };
    auto put16 = [&](uint16_t v) {
        w.push_back(uint8_t(v));
        w.push_back(uint8_t(v >> 8));
    };
    const uint32_t samples = 16;
    w.insert(w.end(), {'R', 'I', 'F', 'F'});
    put32(36 + samples);
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(8000);
    put16(1);
    put16(8);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    put32(samples);
    for (uint32_t i = 0; i < samples; ++i) w.push_back(uint8_t(128 + (i % 2 ? 40 : -40)));
    return w;
}
