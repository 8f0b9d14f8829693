#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "compositor/BlendTable.h"
#include "compositor/BlitRows.h"

// The AVX2 and AVX-512 row kernels against the scalar rows (the reference
// the pixel tables check): the same back-buffer bytes for every path and
// mode, on rows of every kind of width, and no byte written past a row's
// end. Each kernel level runs where the processor has it.

namespace {

constexpr int32_t kGuard = 40;  // bytes past the row that must stay as they were

// One row's inputs. Mask bytes are any non-zero value when set; classes
// come per pixel or in runs so that whole 32-pixel steps are empty, opaque,
// partial or mixed.
struct RowData {
    std::vector<uint8_t> back, picture, opaque, partial, alpha;
    int32_t n;

    RowData(int32_t width, uint32_t seed) : n(width) {
        std::mt19937 rng(seed);
        auto byte = [&] { return uint8_t(rng()); };
        back.resize(size_t(n) * 3 + kGuard);
        picture.resize(size_t(n) * 3);
        opaque.resize(size_t(n));
        partial.resize(size_t(n));
        alpha.resize(size_t(n) * 3);
        for (auto& b : back) b = byte();
        for (auto& b : picture) b = byte();
        for (auto& b : alpha) b = byte();
        const bool runs = seed % 2 == 1;
        int kind = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (!runs || i % 37 == 0) kind = int(rng() % 4);  // empty, opaque, partial, both
            opaque[size_t(i)] = (kind & 1) ? uint8_t(1 + rng() % 255) : 0;
            partial[size_t(i)] = (kind & 2) ? uint8_t(1 + rng() % 255) : 0;
            uint8_t* a = &alpha[size_t(i) * 3];
            switch (rng() % 4) {
                case 0: a[1] = a[2] = a[0]; break;  // equal alphas (the offset path's own case)
                case 1: picture[size_t(i) * 3] = uint8_t(255 - back[size_t(i) * 3]); break;  // s + t = 255
                default: break;
            }
        }
    }
};

using RowFn = std::function<void(const blitrows::AlphaRow&)>;

// Runs the scalar and a fast form of a row on the same inputs.
void ExpectSameRow(const RowData& in, const RowFn& scalar, const RowFn& fast, const std::string& what) {
    std::vector<uint8_t> expected = in.back, actual = in.back;
    std::vector<uint16_t> weights(size_t(in.n) * 3 + 1);
    auto row = [&](std::vector<uint8_t>& d) {
        return blitrows::AlphaRow{d.data(), in.picture.data(), in.opaque.data(), in.partial.data(),
                                  in.alpha.data(), in.n, weights.data()};
    };
    scalar(row(expected));
    fast(row(actual));
    for (size_t j = 0; j < expected.size(); ++j)
        if (expected[j] != actual[j])
            FAIL() << what << " width " << in.n << " byte " << j << ": scalar " << int(expected[j]) << " fast "
                   << int(actual[j]);
    EXPECT_TRUE(std::equal(actual.end() - kGuard, actual.end(), in.back.end() - kGuard)) << what;
}

struct Path {
    std::string name;
    RowFn scalar, fast;
};

// The kernel levels this processor runs.
std::vector<std::string> Levels() {
    std::vector<std::string> levels;
    if (blitrows::HasAvx2()) levels.push_back("avx2");
    if (blitrows::HasAvx512()) levels.push_back("avx512");
    return levels;
}

// Each row of a level beside its scalar form; AVX-512 has only the alpha
// rows.
std::vector<Path> EveryPath(const std::string& level) {
    namespace s = blitrows::scalar;
    const bool wide = level == "avx512";
    std::vector<Path> paths;
    auto add = [&](const std::string& name, RowFn scalar, RowFn avx2, RowFn avx512) {
        if (wide && !avx512) return;
        paths.push_back({level + " " + name, std::move(scalar), wide ? std::move(avx512) : std::move(avx2)});
    };
    namespace f = blitrows::avx2;
    namespace w = blitrows::avx512;
    add("opaque grey", [](auto& r) { s::Grey(r.d, r.s, r.n); }, [](auto& r) { f::Grey(r.d, r.s, r.n); }, nullptr);
    add("alpha grey", [](auto& r) { s::AlphaGrey(r); }, [](auto& r) { f::AlphaGrey(r); },
        [](auto& r) { w::AlphaGrey(r); });
    add("alpha normal", [](auto& r) { s::AlphaNormal(r); }, [](auto& r) { f::AlphaNormal(r); },
        [](auto& r) { w::AlphaNormal(r); });
    for (int32_t offset : {1, 37, 100, 255})
        add("alpha offset " + std::to_string(offset), [=](auto& r) { s::AlphaOffset(r, offset); },
            [=](auto& r) { f::AlphaOffset(r, offset); }, [=](auto& r) { w::AlphaOffset(r, offset); });
    for (bool grey : {false, true})
        add(grey ? "masked grey" : "masked normal",
            [=](auto& r) { s::Masked(BlendNormal, grey, r.d, r.s, r.opaque, r.n); },
            [=](auto& r) { f::Masked(BlendNormal, grey, r.d, r.s, r.opaque, r.n); }, nullptr);
    for (int32_t mode : {BlendDodge, BlendScreen, BlendMultiply}) {
        const std::string m = std::to_string(mode);
        add("opaque mode " + m, [=](auto& r) { s::Mode(mode, r.d, r.s, r.n); },
            [=](auto& r) { f::Mode(mode, r.d, r.s, r.n); }, nullptr);
        add("masked mode " + m, [=](auto& r) { s::Masked(mode, false, r.d, r.s, r.opaque, r.n); },
            [=](auto& r) { f::Masked(mode, false, r.d, r.s, r.opaque, r.n); }, nullptr);
        add("alpha mode " + m, [=](auto& r) { s::AlphaMode(mode, r); }, [=](auto& r) { f::AlphaMode(mode, r); },
            [=](auto& r) { w::AlphaMode(mode, r); });
    }
    return paths;
}

}  // namespace

TEST(BlitRows, FastKernelsEqualTheScalarRowsOnRandomRows) {
    if (Levels().empty()) GTEST_SKIP() << "no vector kernels on this processor";
    const int32_t widths[] = {1,  2,  3,  5,   16,  17,  21,  22,  31,  32,  33,  63,  64,
                              65, 95, 96, 97,  127, 128, 129, 191, 192, 193, 200, 400, 401, 800};
    for (const std::string& level : Levels())
        for (const Path& path : EveryPath(level))
            for (int32_t w : widths)
                for (uint32_t seed = 1; seed <= 4; ++seed) {
                    ExpectSameRow(RowData(w, seed * 1000 + uint32_t(w)), path.scalar, path.fast, path.name);
                    if (HasFailure()) return;
                }
}

// Every (s, t) pair in every channel at every weight 0..255: the blend of
// the partial pixels in each mode, and each mode's F over opaque pixels.
TEST(BlitRows, FastKernelsEqualTheScalarRowsForEveryValuePair) {
    if (Levels().empty()) GTEST_SKIP() << "no vector kernels on this processor";
    RowData in(65536 / 3 + 1, 7);
    for (size_t j = 0; j < in.picture.size(); ++j) {
        in.picture[j] = uint8_t(j);
        in.back[j] = uint8_t(j >> 8);
    }
    auto alphaMode = [](const std::string& level, int32_t mode) -> RowFn {
        if (level == "avx512") return [=](auto& r) { blitrows::avx512::AlphaMode(mode, r); };
        return [=](auto& r) { blitrows::avx2::AlphaMode(mode, r); };
    };
    for (const std::string& level : Levels()) {
        std::fill(in.opaque.begin(), in.opaque.end(), 0);
        std::fill(in.partial.begin(), in.partial.end(), 1);
        for (int32_t mode : {BlendNormal, BlendDodge, BlendScreen, BlendMultiply})
            for (int a = 0; a < 256; ++a) {
                std::fill(in.alpha.begin(), in.alpha.end(), uint8_t(a));
                ExpectSameRow(in, [=](auto& r) { blitrows::scalar::AlphaMode(mode, r); }, alphaMode(level, mode),
                              level + " mode " + std::to_string(mode) + " blend at " + std::to_string(a));
                if (HasFailure()) return;
            }
        std::fill(in.opaque.begin(), in.opaque.end(), 1);
        std::fill(in.partial.begin(), in.partial.end(), 0);
        for (int32_t mode : {BlendDodge, BlendScreen, BlendMultiply}) {
            ExpectSameRow(in, [=](auto& r) { blitrows::scalar::AlphaMode(mode, r); }, alphaMode(level, mode),
                          level + " opaque mode " + std::to_string(mode));
            if (level == "avx2")
                ExpectSameRow(in, [=](auto& r) { blitrows::scalar::Mode(mode, r.d, r.s, r.n); },
                              [=](auto& r) { blitrows::avx2::Mode(mode, r.d, r.s, r.n); },
                              "avx2 mode " + std::to_string(mode));
        }
    }
}
