#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "executive/MainExecutive.h"
#include "tests/support/HeadlessFixture.h"

// An engine whose compositor has a small back buffer showing a patterned
// outgoing screen, with a differently patterned incoming screen captured.
class TransitionTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        m = std::make_unique<MainExecutive>();
        m->EngineRunning = 1;
    }
    void TearDown() override {
        m.reset();
        HeadlessTest::TearDown();
    }

    static uint8_t OutByte(int32_t r, int32_t k, int c) { return uint8_t(r * 5 + k * 3 + c * 70); }
    static uint8_t InByte(int32_t r, int32_t k, int c) { return uint8_t(r * 11 + k * 7 + c * 30 + 128); }

    // Back buffer W x H showing the outgoing pattern; both snapshots whole-screen.
    void Screens(int32_t w, int32_t h) {
        CDraw& d = m->Draw;
        d.CreateBackBuffer(w, h, 10);
        d.OutgoingSnapshot->Create(0, 0, w, h);
        d.IncomingSnapshot->Create(0, 0, w, h);
        for (int32_t r = 0; r < h; ++r)
            for (int32_t k = 0; k < w; ++k)
                for (int c = 0; c < 3; ++c) {
                    size_t i = (size_t(r) * size_t(w) + size_t(k)) * 3 + size_t(c);
                    d.OutgoingSnapshot->ColourPlane[i] = OutByte(r, k, c);
                    d.IncomingSnapshot->ColourPlane[i] = InByte(r, k, c);
                }
        std::memcpy(d.Pixels, d.OutgoingSnapshot->ColourPlane.data(), size_t(w) * size_t(h) * 3);
    }

    // What a commit command does once the layer map has captured the screens.
    void Start(int effect, int speed = 1) {
        CDraw& d = m->Draw;
        d.CurrentTransitionId = effect;
        d.CurrentObject = d.ScreenObjectIndex();
        d.TransitionActive = 1;
        d.PrepareTransitionArea();
        m->StartTransitionTiming(effect, speed);
    }

    // One due step: the clock passes the pace first.
    void DueStep() {
        backend->Advance(uint32_t(std::max(0, m->Draw.Pace)));
        m->Draw.StepTransition(0);
    }
    // Due steps until the transition ends (at most limit).
    int RunToEnd(int limit = 2000) {
        int n = 0;
        while (m->Draw.TransitionRunning() && n < limit) {
            DueStep();
            ++n;
        }
        return n;
    }

    const uint8_t* Px(int32_t r, int32_t k) const {
        return m->Draw.Pixels + (size_t(r) * size_t(m->Draw.ScreenWidth) + size_t(k)) * 3;
    }
    bool IsIn(int32_t r, int32_t k) const {
        const uint8_t* p = Px(r, k);
        return p[0] == InByte(r, k, 0) && p[1] == InByte(r, k, 1) && p[2] == InByte(r, k, 2);
    }
    bool IsOut(int32_t r, int32_t k) const {
        const uint8_t* p = Px(r, k);
        return p[0] == OutByte(r, k, 0) && p[1] == OutByte(r, k, 1) && p[2] == OutByte(r, k, 2);
    }
    bool ScreenIsIncoming() const {
        const auto& in = m->Draw.IncomingSnapshot->ColourPlane;
        return std::memcmp(m->Draw.Pixels, in.data(), in.size()) == 0;
    }

    std::unique_ptr<MainExecutive> m;
};
