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
    void AddPicture(int n) {
        auto picture = CPicture::New();
        picture->Number = n;
        picture->Create(0, 0, 8, 8);
        m->Archives.SetPicture(n, picture);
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
    CDraw::ObjectEntry Entry(int owner) {
        auto it = m->Draw.ObjectEntries.find(owner);
        return it == m->Draw.ObjectEntries.end() ? CDraw::ObjectEntry{} : it->second;
    }
};

using scene::A;
using scene::N;
