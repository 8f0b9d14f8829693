#pragma once
#include <memory>

#include "executive/MainExecutive.h"
#include "tests/executive/SceneBuilder.h"
#include "tests/support/HeadlessFixture.h"

// An engine with NV = 10 and GV = 5, running scenes handed to it directly.
class ExecutiveTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        m = std::make_unique<MainExecutive>();
        m->NV = 10;
        m->GV = 5;
        for (int i = 0; i <= m->NV; ++i) m->NormalVariables[i] = 0;
        for (int i = 0; i < m->GV; ++i) m->GlobalVariables[i] = 0;
        m->EngineRunning = 1;
    }
    void TearDown() override {
        m.reset();
        HeadlessTest::TearDown();
    }
    // Makes the scene the loaded one; the next step runs its first line.
    void Load(const scene::Builder& b, int32_t id = 0) {
        m->Archives.Scene() = b.Build();
        m->CurrentScene = id;
        m->Operands.LineFinished = 1;
    }
    void Run(int steps) {
        for (int i = 0; i < steps && m->EngineRunning; ++i) m->Step(0, nullptr);
    }
    int32_t Var(int32_t n) { return m->GetVariable(n); }
    std::unique_ptr<MainExecutive> m;
};
