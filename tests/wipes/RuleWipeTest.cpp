#include "tests/archives/GameFolder.h"
#include "tests/transitions/TransitionFixture.h"
#include "tools/PictureWriter.h"

namespace {

constexpr int32_t kW = 6, kH = 4;

// Screen value v of rule pixel (x, y), rows top-down.
using RuleFn = uint8_t (*)(int32_t x, int32_t y);

// A 6 x 4 game whose rule pictures are written by the game-data writer:
// 0 a gradient (one value a pixel), 1 black everywhere, 2 a rule one row
// short of the screen.
class RuleWipe : public TransitionTest {
protected:
    static uint8_t Gradient(int32_t x, int32_t y) { return uint8_t(x * 40 + y * 10); }
    static uint8_t Black(int32_t, int32_t) { return 0; }
    static picturewriter::RgbaImage Rule(int32_t w, int32_t h, RuleFn value) {
        picturewriter::RgbaImage image{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255)};
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) image.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4] = value(x, y);
        return image;
    }
    void SetUp() override {
        TransitionTest::SetUp();
        folder.reset();  // a fresh game for every SetUp (the old one removes its folder)
        folder = std::make_unique<GameFolder>();
        GameFolder& game = *folder;
        game.Scene(0, "msg 0 a\n");
        game.Add('n', picturewriter::RuleEntry(Rule(kW, kH, Gradient)));
        game.Add('n', picturewriter::RuleEntry(Rule(kW, kH, Black)));
        game.Add('n', picturewriter::RuleEntry(Rule(kW, kH - 1, Black)));
        game.Write();
        m->Archives.OpenAndLoadStartScript(game.Dir());
        Screens(kW, kH);
    }
    // The rule value of back-buffer pixel p (buffer rows bottom-up).
    static uint8_t RuleAt(RuleFn value, size_t p) {
        return value(int32_t(p % kW), kH - 1 - int32_t(p / kW));
    }
    std::unique_ptr<GameFolder> folder;
};

// The wipe's formula on one screen: a pixel is untouched below 255, moves
// 46/256 of the way toward the incoming screen in the band, and takes it
// past the band (soft); takes it from 255 on (hard).
std::vector<uint8_t> Expected(const std::vector<uint8_t>& back, const std::vector<uint8_t>& in,
                              const std::vector<uint8_t>& rule, int32_t s, bool soft) {
    std::vector<uint8_t> out = back;
    const int32_t threshold = s < 256 ? s : 256;
    for (size_t p = 0; p < rule.size(); ++p) {
        const int32_t v = rule[p] + threshold;
        for (size_t c = 0; c < 3; ++c) {
            const int32_t b = back[p * 3 + c], i = in[p * 3 + c];
            if (v < 255) continue;
            out[p * 3 + c] = uint8_t(soft && v <= 330 ? i + (((b - i) * 210) >> 8) : i);
        }
    }
    return out;
}

TEST_F(RuleWipe, EveryStepFollowsTheBandsToTheEnd) {
    struct Case {
        int32_t effect, speed;
        RuleFn rule;
        int32_t stride, steps;
    };
    const Case cases[] = {
        {1001, 1, Gradient, 4, 290}, {1002, 1, Black, 4, 290}, {10001, 1, Gradient, 3, 255},
        {10002, 1, Black, 3, 255},   {1001, 40, Gradient, 4, 40}, {10001, 7, Gradient, 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effect << " at speed " << c.speed);
        SetUp();
        Start(c.effect, c.speed);
        ASSERT_EQ(m->Draw.TransitionSteps, c.steps);
        ASSERT_EQ(m->Draw.Pace, 10);
        std::vector<uint8_t> rule(size_t(kW) * kH);
        for (size_t p = 0; p < rule.size(); ++p) rule[p] = RuleAt(c.rule, p);
        const auto& in = m->Draw.IncomingSnapshot->ColourPlane;
        std::vector<uint8_t> screen(m->Draw.Pixels, m->Draw.Pixels + in.size());
        int32_t s = 0;
        bool unchangedUntilTheBand = true;
        while (m->Draw.TransitionRunning()) {
            DueStep();
            screen = Expected(screen, in, rule, s, c.stride == 4);
            s += c.stride;
            if (!m->Draw.TransitionRunning()) break;
            ASSERT_EQ(std::vector<uint8_t>(m->Draw.Pixels, m->Draw.Pixels + in.size()), screen) << "after s = " << s;
            if (c.rule == Black && s <= 256) unchangedUntilTheBand = unchangedUntilTheBand && IsOut(0, 0);
        }
        EXPECT_TRUE(unchangedUntilTheBand);
        EXPECT_GT(s, c.steps);
        EXPECT_LE(s - c.stride, c.steps) << "the run ends at the first step past the total";
        EXPECT_TRUE(ScreenIsIncoming());
        EXPECT_EQ(m->Draw.RuleImage, nullptr);
        TearDown();
    }
    SetUp();
}

TEST_F(RuleWipe, HardWipeShowsTheIncomingScreenAtStep255) {
    Start(10002);  // black: every pixel switches once the threshold reaches 255
    while (m->Draw.TransitionStep < 255) {
        EXPECT_TRUE(IsOut(0, 0));
        DueStep();
    }
    DueStep();  // the step at s = 255
    EXPECT_TRUE(ScreenIsIncoming());
    EXPECT_EQ(m->Draw.TransitionStep, 258);
    EXPECT_FALSE(m->Draw.TransitionRunning()) << "258 > 255 ends it";
}

TEST_F(RuleWipe, MissingOrShortRulesCut) {
    for (int32_t effect : {1000, 1004, 1999, 10000, 10003, 11999}) {
        SCOPED_TRACE(effect);
        SetUp();
        Start(effect);
        EXPECT_TRUE(ScreenIsIncoming()) << "the cut";
        EXPECT_EQ(m->Draw.RuleImage, nullptr);
        TearDown();
    }
    SetUp();
}

}  // namespace
