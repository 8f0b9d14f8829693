/*
 * Replays transitions and screen effects on generated noise and compares a hash of the output with
 * stored values. For each run a test fills the screens with NoiseScreens, optionally adds a
 * background picture, starts the effect and steps it on the backend's clock until it ends. The
 * whole screen is folded into a running hash after each step, so both the content and the order of
 * the frames count. The results are collected by name in a map, and Check compares them with the
 * table at the end of each test.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>

#include "tests/transitions/TransitionFixture.h"

// Every frame of every built-in effect, screen effect and the thumbnail on
// noise-patterned screens, folded into one hash per run. The hashes were
// taken from the plain per-pixel routines before they were made fast; any
// change to a single output byte of any step changes them.
namespace {

// FNV-1a over 64-bit words, then the tail bytes.
uint64_t Fold(uint64_t h, const uint8_t* p, size_t n) {
    size_t i = 0;
    // Words are copied out with memcpy because p + i need not be aligned for a 64-bit read. They
    // are taken in the machine's byte order, so the stored hashes belong to little-endian
    // machines. A 203 x 151 frame has 91959 bytes: 11494 words and 7 tail bytes.
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// Bytes of a 32-bit mixing function: no two neighbours agree, so any
// misplaced or mis-blended pixel shows.
uint8_t Noise(uint32_t i, uint32_t salt) {
    // The product is formed before the XOR with the salt, and unsigned overflow simply wraps, so
    // the same index and salt give the same byte on every platform. Different salts give unrelated
    // pictures.
    uint32_t x = i * 0x9E3779B1u ^ salt;
    x ^= x >> 15;
    x *= 0x85EBCA77u;
    x ^= x >> 13;
    return uint8_t(x >> 7);
}

struct Size {
    int32_t w, h;
};
// The last size is odd in both directions, and its rows of 609 bytes are not a multiple of 4 or 8.
// Routines that work in blocks must therefore handle leftover pixels, which the two round sizes
// would hardly exercise.
constexpr Size kSizes[] = {{800, 600}, {640, 480}, {203, 151}};

}  // namespace

class ExactOutputTest : public TransitionTest {
protected:
    void NoiseScreens(int32_t w, int32_t h) {
        Screens(w, h);
        CDraw& d = m->Draw;
        // One index fills both planes, so Screens must have made the two snapshots equally large.
        for (size_t i = 0; i < d.OutgoingSnapshot->ColourPlane.size(); ++i) {
            d.OutgoingSnapshot->ColourPlane[i] = Noise(uint32_t(i), 0x1234u);
            d.IncomingSnapshot->ColourPlane[i] = Noise(uint32_t(i), 0xBEEF00u);
        }
        // The run has to begin with the outgoing picture already on the screen, since pixels an
        // effect has not reached yet are hashed too.
        std::memcpy(d.Pixels, d.OutgoingSnapshot->ColourPlane.data(), d.OutgoingSnapshot->ColourPlane.size());
        // The three channel bytes differ, so swapping channels in a fill with this colour would
        // change the hash.
        d.BackgroundColour = 0x3080C0;
        // Reseeding before each run makes random effects repeat the same sequence, however many
        // numbers the runs before it have drawn.
        d.Random.Seed(20240611);
    }
    // A background picture smaller than the screen, for the fills behind
    // the moving pictures.
    void SetBackgroundPicture(int32_t w, int32_t h) {
        CDraw& d = m->Draw;
        d.BackgroundPicture = CPicture::New();
        d.BackgroundPicture->PixelsOnly = 1;
        d.BackgroundPicture->Create(0, 0, w, h);
        auto& plane = d.BackgroundPicture->ColourPlane;
        for (size_t i = 0; i < plane.size(); ++i) plane[i] = Noise(uint32_t(i), 0x77u);
        d.BackgroundPictureNumber = 3;
    }
    uint64_t Frame(uint64_t h) const {
        // The caller passes in the hash so far, which chains the frames: the same frames in
        // another order give another result.
        const CDraw& d = m->Draw;
        return Fold(h, d.Pixels, size_t(d.ScreenWidth) * size_t(d.ScreenHeight) * 3);
    }
    // The hash of every frame of a transition run, and of its step count.
    uint64_t TransitionRun(int effect) {
        Start(effect);
        uint64_t h = 0xCBF29CE484222325ull;
        int steps = 0;
        // The step limit keeps a transition that never finishes from hanging the test; the run
        // then ends with a hash that does not match the table.
        while (m->Draw.TransitionRunning() && steps < 2000) {
            DueStep();
            h = Frame(h);
            ++steps;
        }
        return h ^ uint64_t(steps);
    }
    uint64_t EffectRun() {
        uint64_t h = 0xCBF29CE484222325ull;
        int steps = 0;
        while (m->Draw.ScreenEffectRunning() && steps < 100) {
            // Pace is read again before each step, and the clock moves one unit beyond it so that
            // the step is due: a pace of 40 advances 41, a negative one advances 1.
            backend->Advance(uint32_t(std::max(0, m->Draw.Pace)) + 1);
            // This function returns a value, so the fatal ASSERT form, which needs a void
            // function, cannot be used here.
            EXPECT_EQ(m->Draw.StepScreenEffect(0), 1);
            h = Frame(h);
            ++steps;
        }
        return h ^ uint64_t(steps);
    }

    // Compares with the table and prints every mismatch in the table's form.
    void Check(const std::map<std::string, uint64_t>& expected, const std::map<std::string, uint64_t>& actual) {
        // Going through the actual results makes a run without a table entry fail as well.
        // ADD_FAILURE does not stop the loop, so one test run lists all the changed hashes.
        for (const auto& [name, hash] : actual) {
            auto it = expected.find(name);
            if (it == expected.end() || it->second != hash) {
                ADD_FAILURE() << name;
                std::printf("    {\"%s\", 0x%016" PRIx64 "ull},\n", name.c_str(), hash);
            }
        }
    }
};

TEST_F(ExactOutputTest, EveryTransitionKeepsEveryFrame) {
    // Keys are the size, a space and the effect number, with " picture" added for runs over a
    // background picture. The entries follow string order, so 10 comes before 2, which is also the
    // order in which Check prints them.
    static const std::map<std::string, uint64_t> expected = {
    {"203x151 1", 0x22d2a4d7eae9d763ull},
    {"203x151 10", 0x32a4e00d0e17e812ull},
    {"203x151 11", 0x84216af66a695abdull},
    {"203x151 12", 0xa36eb320ce6aa4fdull},
    {"203x151 13", 0xee964df442bdc821ull},
    {"203x151 14", 0xb9d5c129a1f1288aull},
    {"203x151 15", 0xda6f690d550c8e3eull},
    {"203x151 16", 0x0f2455ffc4f06971ull},
    {"203x151 17", 0xdfa16148d038c9cbull},
    {"203x151 17 picture", 0x507db5793d598d89ull},
    {"203x151 18", 0x1a327b6bc2133551ull},
    {"203x151 19", 0x3a41cf702b30578full},
    {"203x151 2", 0x9fbd7c783aadeb8eull},
    {"203x151 20", 0x61d7a7107784d641ull},
    {"203x151 21", 0xdb5e37a2e60328ebull},
    {"203x151 22", 0x021d0207a590a7f7ull},
    {"203x151 22 picture", 0x5a60ae0f151f5cfcull},
    {"203x151 23", 0x4f1267c395abf5f1ull},
    {"203x151 23 picture", 0x94adb246d070c71full},
    {"203x151 24", 0xc700c97eb4e25a45ull},
    {"203x151 3", 0xa4e5f7fc01080591ull},
    {"203x151 4", 0xfc782d09ac574938ull},
    {"203x151 5", 0x84817dad39c444f9ull},
    {"203x151 6", 0xcb089f6fe0700d79ull},
    {"203x151 7", 0xfc3fd374d90558aaull},
    {"203x151 8", 0x5c3592e71d8006a2ull},
    {"203x151 9", 0xf5bcd39c7c43b2bcull},
    {"640x480 1", 0x73578433d3763fa1ull},
    {"640x480 10", 0xc00e677f94320e0aull},
    {"640x480 11", 0xd1803e39d0b1833dull},
    {"640x480 12", 0x8bd1e1324ba8d90cull},
    {"640x480 13", 0x670eaf652aee7d74ull},
    {"640x480 14", 0x046db35eec7af138ull},
    {"640x480 15", 0x363a5aa7d2486accull},
    {"640x480 16", 0x1704569d23c99e01ull},
    {"640x480 17", 0x8e2abfa277acf2dfull},
    {"640x480 17 picture", 0xb91823ffd4c7013bull},
    {"640x480 18", 0xa77c5849511f0ff9ull},
    {"640x480 19", 0x0a0dea40daf917feull},
    {"640x480 2", 0xdf1f0e08c859eb98ull},
    {"640x480 20", 0x78f6cd26c07382aaull},
    {"640x480 21", 0xded6ce2e2f77d9dcull},
    {"640x480 22", 0x98fb0e2265af698bull},
    {"640x480 22 picture", 0xfa83b2e42a44ced6ull},
    {"640x480 23", 0x5f99cc2ade9c2f1bull},
    {"640x480 23 picture", 0xd6c449cd5542ba0aull},
    {"640x480 24", 0x06c0f6cdf3fc3110ull},
    {"640x480 3", 0x94ea0373b593274full},
    {"640x480 4", 0xdbd82deb36c9140bull},
    {"640x480 5", 0xf74bd0c25341cc4full},
    {"640x480 6", 0x90f67d668facde0full},
    {"640x480 7", 0xc9b920ac469808e5ull},
    {"640x480 8", 0x21bb5bf4d2716cf5ull},
    {"640x480 9", 0x8cb97791ebdb90abull},
    {"800x600 1", 0x272288b69803754aull},
    {"800x600 10", 0xb7e509122ca0205cull},
    {"800x600 11", 0x10411b20394b2d53ull},
    {"800x600 12", 0x70ff7c7b8a1396e9ull},
    {"800x600 13", 0x53e86b48a6d95b76ull},
    {"800x600 14", 0x4c4227b4b6531c40ull},
    {"800x600 15", 0xb43da3b80119a8efull},
    {"800x600 16", 0xa5820c1291c101b4ull},
    {"800x600 17", 0x680061863e04e089ull},
    {"800x600 17 picture", 0x84cfbe8b50a3efe7ull},
    {"800x600 18", 0x9b29d3785ca98151ull},
    {"800x600 19", 0x6be5cb4098001a6eull},
    {"800x600 2", 0x215b8ad6f3ab0026ull},
    {"800x600 20", 0x7b9f6344adcf5704ull},
    {"800x600 21", 0x8fa33b633cb2274dull},
    {"800x600 22", 0x859ff2379123ffb4ull},
    {"800x600 22 picture", 0xd4dd679913540e8cull},
    {"800x600 23", 0x3916030e4fe5f4f7ull},
    {"800x600 23 picture", 0x36c8d5682829680full},
    {"800x600 24", 0xb40745a65a561b01ull},
    {"800x600 3", 0x2aeddf48668afd4aull},
    {"800x600 4", 0x0e8e613bdd1bae34ull},
    {"800x600 5", 0x19463a58d3e42e74ull},
    {"800x600 6", 0xedd968a31efd31a0ull},
    {"800x600 7", 0x1e0fee34ab506300ull},
    {"800x600 8", 0xd9ce09fd54cbf0ffull},
    {"800x600 9", 0xeaaadf0937a037deull},
    };
    std::map<std::string, uint64_t> actual;
    for (const Size& size : kSizes) {
        const std::string tag = std::to_string(size.w) + "x" + std::to_string(size.h);
        for (int id = 1; id <= 24; ++id) {
            // The screens are rebuilt for every effect because the previous run has overwritten
            // the pixels.
            NoiseScreens(size.w, size.h);
            actual[tag + " " + std::to_string(id)] = TransitionRun(id);
        }
        // These effects run a second time with a background picture, 166 x 122 on the 203 x 151
        // screen, so the area beyond the picture's edges is covered as well.
        for (int id : {17, 22, 23}) {
            NoiseScreens(size.w, size.h);
            SetBackgroundPicture(size.w - 37, size.h - 29);
            actual[tag + " " + std::to_string(id) + " picture"] = TransitionRun(id);
        }
    }
    Check(expected, actual);
}

// The phase reveals and the cross-fade over an object's area that the
// screen cuts at its left and top edges.
TEST_F(ExactOutputTest, AreaTransitionsKeepEveryFrame) {
    static const std::map<std::string, uint64_t> expected = {
    {"area 1", 0xa2042c0545f57f1bull},
    {"area 2", 0xbd861eeae0914690ull},
    {"area 3", 0x965f80bcec6ae04aull},
    {"area 4", 0xe279870d00230b9cull},
    {"area 5", 0x79ccb7b2151639b7ull},
    {"area 6", 0x17a4811e82848149ull},
    {"area 7", 0xf168df1edf97ad54ull},
    {"area 8", 0xcf088b35fde6cb88ull},
    };
    std::map<std::string, uint64_t> actual;
    for (int id = 1; id <= 8; ++id) {
        NoiseScreens(203, 151);
        CDraw& d = m->Draw;
        // The negative origin puts the first 13 columns and 7 rows of the picture off the screen,
        // so an effect must start reading inside the picture, not at its first pixel. Because the
        // whole screen is hashed, a write outside the picture's area shows up too.
        d.IncomingSnapshot->Create(-13, -7, 121, 90);
        auto& plane = d.IncomingSnapshot->ColourPlane;
        // The plane belongs to the newly created picture, so the noise from NoiseScreens no longer
        // applies and it is filled again by its own size.
        for (size_t i = 0; i < plane.size(); ++i) plane[i] = Noise(uint32_t(i), 0x5150u);
        actual["area " + std::to_string(id)] = TransitionRun(id);
    }
    Check(expected, actual);
}

TEST_F(ExactOutputTest, ScreenEffectsAndTheThumbnailKeepEveryFrame) {
    static const std::map<std::string, uint64_t> expected = {
    {"203x151 colour flash", 0x50c1cfeea5a9622dull},
    {"203x151 flash", 0x76e5257afd485695ull},
    {"203x151 thumbnail", 0x6bf4d31b2dcd6babull},
    {"203x151 zoom 1000", 0x6ccff714e2d37c01ull},
    {"203x151 zoom 1500", 0x062d79820b2259a1ull},
    {"203x151 zoom 2000", 0xc0e065247f1c2c41ull},
    {"203x151 zoom 3333", 0x0194c4cca3e4fb35ull},
    {"203x151 zoom 700", 0xc5759dc123fa3619ull},
    {"640x480 colour flash", 0xd92367e0804f2620ull},
    {"640x480 flash", 0xc3de2a07015246e5ull},
    {"640x480 thumbnail", 0xe63204d3dc458aa1ull},
    {"640x480 zoom 1000", 0xc1264bcfee4bc6e9ull},
    {"640x480 zoom 1500", 0xb396537705277541ull},
    {"640x480 zoom 2000", 0x0460ffda50df4f3dull},
    {"640x480 zoom 3333", 0xae00d54ba4f2332dull},
    {"640x480 zoom 700", 0x3d99ba7498109d01ull},
    {"800x600 colour flash", 0x3c5df5db890d8b58ull},
    {"800x600 flash", 0x4bb05de73a815a45ull},
    {"800x600 thumbnail", 0x7f729580a5b0e577ull},
    {"800x600 zoom 1000", 0xe2747ae7c23200c9ull},
    {"800x600 zoom 1500", 0xa60c3309a99414c9ull},
    {"800x600 zoom 2000", 0xf3fafccfd2f83fcdull},
    {"800x600 zoom 3333", 0x43042c20f8658b21ull},
    {"800x600 zoom 700", 0x21953a6e7bc1496dull},
    };
    std::map<std::string, uint64_t> actual;
    for (const Size& size : kSizes) {
        const std::string tag = std::to_string(size.w) + "x" + std::to_string(size.h);
        // This reference stays in use across the NoiseScreens calls below, so Screens has to keep
        // the same object behind m.
        CDraw& d = m->Draw;
        NoiseScreens(size.w, size.h);
        d.StartFlash();
        actual[tag + " flash"] = EffectRun();
        NoiseScreens(size.w, size.h);
        d.StartColourFlash(3, 90, 0x102030);
        actual[tag + " colour flash"] = EffectRun();
        for (int scale : {1000, 1500, 2000, 3333, 700}) {
            NoiseScreens(size.w, size.h);
            d.StartZoomPulse(2, 40, scale);
            actual[tag + " zoom " + std::to_string(scale)] = EffectRun();
        }
        NoiseScreens(size.w, size.h);
        d.MakeThumbnail();
        // The thumbnail is a single result, not a run: its buffer is folded once from the usual
        // starting value, and no step count is mixed in.
        actual[tag + " thumbnail"] = Fold(0xCBF29CE484222325ull, d.SaveThumbnail.data(), d.SaveThumbnail.size());
    }
    Check(expected, actual);
}
