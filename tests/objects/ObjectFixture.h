#pragma once
#include <initializer_list>
#include <memory>

#include "tests/executive/ExecutiveFixture.h"

// An engine with two display objects built by hand and their pictures in
// the cache:
//   object 0 (a background): cels [-1, 10, 11], state 0 at (0, 0) layer 0;
//   object 1 (a character): cels [-1, 20, 21] and animation 0 (base
//     picture 30), state 0 at (0, 0) layer 2, state 1 at (100, 40) layer 3
//     with blend mode 2.
class ObjectTest : public ExecutiveTest {
protected:
    void SetUp() override {
        ExecutiveTest::SetUp();
        auto& draw = m->Draw;
        draw.CreateBackBuffer(160, 120, 8);
        draw.DisplayObjectCount = 2;
        auto background = std::make_unique<DisplayObject>();
        background->Id = 0;
        background->Cels = {-1, 10, 11};
        background->StatePositions[0] = {0, 0};
        background->StateLayers[0] = 0;
        draw.DisplayObjects.push_back(std::move(background));

        auto animation = std::make_unique<AnimationData>();
        animation->BasePicture = 30;
        auto character = std::make_unique<DisplayObject>();
        character->Id = 1;
        character->Cels = {-1, 20, 21};
        character->AnimationIndices = {0};
        character->Animations = {animation.get()};
        character->StatePositions[0] = {0, 0};
        character->StateLayers[0] = 2;
        character->StatePositions[1] = {100, 40};
        character->StateLayers[1] = 3;
        character->StateBlends[1] = 2;
        draw.AnimationDataList.push_back(std::move(animation));
        draw.DisplayObjects.push_back(std::move(character));
        draw.ScreenObject();
        for (int n : {10, 11, 20, 21, 30}) AddPicture(n);
    }
    // An opaque picture of one colour (blue, green, red).
    void AddPicture(int n, int w = 8, int h = 8, uint8_t b = 0, uint8_t g = 0, uint8_t r = 0) {
        auto picture = CPicture::New();
        picture->Create(0, 0, w, h);
        picture->Number = n;
        for (size_t i = 0; i + 2 < picture->ColourPlane.size(); i += 3) {
            picture->ColourPlane[i] = b;
            picture->ColourPlane[i + 1] = g;
            picture->ColourPlane[i + 2] = r;
        }
        m->Archives.SetPicture(n, picture);
    }
    // The back buffer's pixel at screen (x, y) as 0xRRGGBB.
    uint32_t Pixel(int x, int y) {
        const CDraw& d = m->Draw;
        const uint8_t* p = d.Pixels + (size_t(d.ScreenHeight - 1 - y) * size_t(d.ScreenWidth) + size_t(x)) * 3;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // A display-object line: 'M' '$' then number operands ('A' for a
    // variable when given as scene::A).
    static std::string ObjectLine(std::initializer_list<scene::Operand> operands) {
        std::string bytes = scene::CommandBytes(0, operands);
        return "M$" + bytes.substr(7);
    }
    // Runs the lines, one script step each.
    void RunLines(std::initializer_list<std::string> lines) {
        scene::Builder b;
        for (const std::string& line : lines) b.Raw(line);
        Load(b);
        Run(int(lines.size()));
    }
    DisplayObject& Obj(int i) { return *m->Draw.Object(i); }
    // The owner's entry on the layer map; owner -1 when it has none.
    LayerEntry Entry(int owner) {
        for (const auto& [layer, e] : m->Draw.Layers)
            if (e.Owner == owner) return e;
        return LayerEntry{};
    }
    int EntryCount(int owner) {
        int n = 0;
        for (const auto& [layer, e] : m->Draw.Layers) n += e.Owner == owner;
        return n;
    }
};

using scene::A;
using scene::N;
