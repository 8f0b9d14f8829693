#include <gtest/gtest.h>

#include "common/RandomGenerator.h"
#include "common/ScriptException.h"
#include "tests/pictures/PictureFixtures.h"

using namespace fixtures;

// A short fuzz run over every decoder: random byte flips, insertions and
// cuts of good entries must end in a picture or a ScriptException, never in
// a read outside the entry (the sanitizer build watches for that).
namespace {

Bytes Mutate(const Bytes& good, RandomGenerator& random) {
    Bytes b = good;
    int edits = 1 + int(random.NextBelow(4));
    for (int e = 0; e < edits && !b.empty(); ++e) {
        size_t at = random.NextBelow(uint32_t(b.size()));
        switch (random.NextBelow(4)) {
            case 0: b[at] = uint8_t(random.Next()); break;
            case 1: b[at] ^= uint8_t(1u << random.NextBelow(8)); break;
            case 2: b.insert(b.begin() + long(at), uint8_t(random.NextBelow(3) == 0 ? 233 : random.Next())); break;
            default: b.resize(at + 1); break;
        }
    }
    return b;
}

void FuzzDecoder(const Bytes& good, uint32_t seed, int rounds) {
    RandomGenerator random(seed);
    for (int i = 0; i < rounds; ++i) {
        Bytes entry = Mutate(good, random);
        CPicture picture;
        try {
            picture.LoadFromMemory(entry.data(), entry.size());
        } catch (const ScriptException&) {
            continue;
        }
        size_t n = size_t(picture.Width) * size_t(picture.Height);
        if (!picture.ColourPlane.empty()) {
            ASSERT_EQ(picture.ColourPlane.size(), n * 3);
        }
        if (!picture.OpaqueMask.empty()) {
            ASSERT_EQ(picture.OpaqueMask.size(), n);
        }
    }
}

RgbaImage Mixed(int w, int h) {
    RgbaImage image{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        image.rgba.insert(image.rgba.end(), {uint8_t(i * 7), uint8_t(i * 13), uint8_t(i), uint8_t(i % 3 * 127)});
    return image;
}

}  // namespace

TEST(DecoderFuzz, MaskedEntries) {
    FuzzDecoder(picturewriter::MaskedEntry(Mixed(7, 5)), 1, 4000);
    FuzzDecoder(picturewriter::MaskedEntry(Small(false, false)), 2, 2000);
}

TEST(DecoderFuzz, PngEntries) {
    FuzzDecoder(picturewriter::PngEntry(Mixed(7, 5)), 3, 3000);
    FuzzDecoder(picturewriter::SizedEntry('c', picturewriter::WritePng(Mixed(9, 4), false, true)), 4, 2000);
}
