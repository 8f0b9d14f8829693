#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "tests/transitions/TransitionFixture.h"

// Every frame of the shrink, rotation, page turn, perspective and magnify
// swaps against a per-pixel form of their rules, on screen sizes beyond the
// exact-output hashes: tall, square, tiny and wide, odd halves, with and
// without a background picture. The frame before each step is the one the
// rules dim.
namespace {

struct Frame {
    int32_t W, H;
    std::vector<uint8_t> b;  // the back buffer before the step
    const uint8_t* out;
    const uint8_t* in;
    const CPicture* picture;  // the background picture, or null
    uint32_t colour;
    std::vector<uint8_t> want;

    uint8_t* At(int32_t r, int32_t k) { return want.data() + (size_t(r) * size_t(W) + size_t(k)) * 3; }
    void Copy(int32_t r, int32_t k, const uint8_t* from, int32_t v, int32_t u) {
        std::memcpy(At(r, k), from + (size_t(v) * size_t(W) + size_t(u)) * 3, 3);
    }
    // An uncovered pixel: dimmed toward the background picture's pixel
    // (copied instead when `copy`) inside that picture, else dimmed toward
    // the background colour, blue byte first.
    void Behind(int32_t r, int32_t k, bool copy) {
        uint8_t toward[3] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
        const bool inPicture = picture && r < picture->Height && k < picture->Width;
        if (inPicture)
            std::memcpy(toward, picture->ColourPlane.data() + (size_t(r) * size_t(picture->Width) + size_t(k)) * 3, 3);
        uint8_t* p = At(r, k);
        for (int c = 0; c < 3; ++c) {
            if (inPicture && copy) p[c] = toward[c];
            else p[c] = uint8_t(toward[c] + ((int(p[c]) - int(toward[c])) * 200 >> 8));
        }
    }
};

// Columns k of every row from the page turn's or the sweep's tables.
void Sweep(Frame& f, const uint8_t* source, int32_t q, double F, int32_t X0, int32_t firstColumn) {
    const int32_t W = f.W, H = f.H;
    for (int32_t k = firstColumn; k < W; ++k) {
        const double uf = std::trunc(k * F) + X0;
        const double V = 1.0 + q / 50.0 + k * q / 5000.0;
        const int64_t o = int64_t(std::trunc(H / 2.0 - V * (H / 2)));
        for (int32_t r = 0; r < H; ++r) {
            const int64_t v = int64_t(std::trunc(r * V)) + o;
            if (uf >= 0 && uf < W && v >= 0 && v < H) f.Copy(r, k, source, int32_t(v), int32_t(uf));
            else f.Behind(r, k, true);
        }
    }
}

double SweepFactor(int32_t W, int32_t Wd, int32_t q) {
    return double(W) / double(std::max<int64_t>(1, int64_t(W) - int64_t(Wd) * q));
}

// The frame step s (the step counter before it) should leave, of N steps.
void Expect(Frame& f, int effect, int32_t s, int32_t N) {
    const int32_t W = f.W, H = f.H;
    f.want = f.b;
    if (effect == 21) {
        // The frame at the last angle gives way to the new screen at once.
        if (s + 5 >= N) {
            std::memcpy(f.want.data(), f.in, f.want.size());
            return;
        }
        const double theta = s * 0.017453292522222223, c = std::cos(theta), n = std::sin(theta);
        for (int32_t r = 0; r < H; ++r) {
            const double y = r + 1 - H / 2;
            const double ustart = std::trunc(-(W / 2) * c - y * n) + W / 2;
            const double vstart = std::trunc(-(W / 2) * n + y * c) + H / 2;
            for (int32_t k = 0; k < W; ++k) {
                const double x = ustart + k * c, z = vstart + k * n;
                const bool left = k < W / 2, lower = r < H / 2;
                const double u0 = left ? 0 : W / 2, u1 = left ? W / 2 : W;
                const double v0 = lower ? 0 : H / 2, v1 = lower ? H / 2 : H;
                // trunc(x) lies in [u0, u1) exactly when x does, or when x
                // lies in (-1, 0) and u0 is 0.
                const bool inU = x > -1 && std::trunc(x) >= u0 && std::trunc(x) < u1;
                const bool inV = z > -1 && std::trunc(z) >= v0 && std::trunc(z) < v1;
                if (inU && inV) f.Copy(r, k, f.out, int32_t(z), int32_t(x));
                else f.Copy(r, k, f.in, r, k);
            }
        }
        return;
    }
    ++s;
    if (s >= N) {
        std::memcpy(f.want.data(), f.in, f.want.size());
        return;
    }
    if (effect == 17 || effect == 24) {
        const bool first = s < 16;
        const uint8_t* source = first ? f.out : f.in;
        for (int32_t r = 0; r < H; ++r)
            for (int32_t k = 0; k < W; ++k) {
                if (effect == 17) {
                    const int64_t z = first ? s : 30 - s;
                    const int64_t v = z * (r - H / 2) + H / 2, u = W / 2 + z * (k - W / 2);
                    if (v >= 0 && v < H && u >= 0 && u < W) f.Copy(r, k, source, int32_t(v), int32_t(u));
                    else f.Behind(r, k, false);
                } else {
                    const double z = 1.0 - (first ? s : 30 - s) / 30.0;
                    const int32_t v = std::clamp(int32_t(std::trunc((r - H / 2) * z)) + H / 2, 0, H - 1);
                    const int32_t u = std::clamp(int32_t(std::trunc((k - W / 2) * z)) + W / 2, 0, W - 1);
                    f.Copy(r, k, source, v, u);
                }
            }
        return;
    }
    const int32_t half = std::max(1, N / 2), Wd = W / half;
    const bool first = s <= half;
    const uint8_t* source = first ? f.out : f.in;
    if (effect == 22) {
        const int32_t q = first ? s : N - s;
        const double F = SweepFactor(W, Wd, q);
        Sweep(f, source, q, F, int32_t(std::trunc((W / 2) * (1.0 - F))), first ? 0 : 1);
    } else {
        const int32_t q = first ? s : N - s - 1;
        const double F = SweepFactor(W, Wd, q);
        const double T = first ? W - std::trunc(double(W) - double(Wd) * q) : W - std::trunc(double(Wd) * (N - s));
        Sweep(f, source, q, F, int32_t(std::trunc(T - T * F)), 1);
    }
}

}  // namespace

class GeometrySwapsTest : public TransitionTest {};

TEST_F(GeometrySwapsTest, EveryFrameFollowsThePerPixelRules) {
    struct Size {
        int32_t w, h;
    };
    const Size sizes[] = {{97, 203}, {64, 64}, {331, 17}, {5, 3}, {1, 1}, {2, 7}};
    std::mt19937 rng(5);
    for (const Size& size : sizes)
        for (int effect : {17, 21, 22, 23, 24})
            for (bool withPicture : {false, true}) {
                if (withPicture && (effect == 21 || effect == 24)) continue;
                Screens(size.w, size.h);
                CDraw& d = m->Draw;
                for (auto* plane : {&d.OutgoingSnapshot->ColourPlane, &d.IncomingSnapshot->ColourPlane})
                    for (auto& byte : *plane) byte = uint8_t(rng());
                d.BackgroundColour = 0x2090E0;
                d.BackgroundPicture.reset();
                d.BackgroundPictureNumber = -1;
                if (withPicture) {
                    d.BackgroundPicture = CPicture::New();
                    d.BackgroundPicture->PixelsOnly = 1;
                    d.BackgroundPicture->Create(0, 0, std::max(1, size.w - 3), std::max(1, size.h / 2));
                    for (auto& byte : d.BackgroundPicture->ColourPlane) byte = uint8_t(rng());
                    d.BackgroundPictureNumber = 2;
                }
                Start(effect);
                Frame f{size.w, size.h, {}, d.OutgoingSnapshot->ColourPlane.data(),
                        d.IncomingSnapshot->ColourPlane.data(), withPicture ? d.BackgroundPicture.get() : nullptr,
                        d.BackgroundColour, {}};
                const size_t bytes = size_t(size.w) * size_t(size.h) * 3;
                int steps = 0;
                while (d.TransitionRunning() && steps < 200) {
                    f.b.assign(d.Pixels, d.Pixels + bytes);
                    const int32_t s = d.TransitionStep, N = d.TransitionSteps;
                    DueStep();
                    Expect(f, effect, s, N);
                    ASSERT_EQ(0, std::memcmp(d.Pixels, f.want.data(), bytes))
                        << "effect " << effect << " at " << size.w << "x" << size.h << ", step " << s
                        << (withPicture ? ", background picture" : "");
                    ++steps;
                }
                EXPECT_GT(steps, 10) << effect;
            }
}

// The sweeps keep a copy of their source between steps: a run stopped
// midway (cancelled by a skip, or simply dropped) and a snapshot repainted
// before the next run must not show the old picture.
TEST_F(GeometrySwapsTest, ANewRunReadsTheRepaintedSnapshot) {
    std::mt19937 rng(11);
    for (int effect : {22, 23})
        for (bool cancel : {true, false}) {
            Screens(61, 47);
            CDraw& d = m->Draw;
            d.BackgroundColour = 0x2090E0;
            auto paint = [&] {
                for (auto* plane : {&d.OutgoingSnapshot->ColourPlane, &d.IncomingSnapshot->ColourPlane})
                    for (auto& byte : *plane) byte = uint8_t(rng());
            };
            paint();
            Start(effect);
            for (int i = 0; i < 4 && d.TransitionRunning(); ++i) DueStep();
            ASSERT_TRUE(d.TransitionRunning());
            if (cancel) d.CancelTransition();
            else d.TransitionActive = 0;
            paint();
            Start(effect);
            Frame f{d.ScreenWidth, d.ScreenHeight, {}, d.OutgoingSnapshot->ColourPlane.data(),
                    d.IncomingSnapshot->ColourPlane.data(), nullptr, d.BackgroundColour, {}};
            const size_t bytes = d.OutgoingSnapshot->ColourPlane.size();
            for (int i = 0; i < 3; ++i) {
                f.b.assign(d.Pixels, d.Pixels + bytes);
                const int32_t s = d.TransitionStep, N = d.TransitionSteps;
                DueStep();
                Expect(f, effect, s, N);
                ASSERT_EQ(0, std::memcmp(d.Pixels, f.want.data(), bytes))
                    << "effect " << effect << (cancel ? ", cancelled" : ", dropped") << ", step " << s;
            }
        }
}
