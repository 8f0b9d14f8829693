#include "tests/endtoend/GameRun.h"

// A packed scene shows an opaque background object and a character object
// with an alpha plane with the cut; the frame presented in the window has
// the background where the character is transparent, the character where it
// is opaque and their blend where its alpha is partial.
TEST_F(GameRun, BackgroundAndAlphaCharacterReachTheWindow) {
    // Background: red rising to the right, blue rising downwards.
    WritePicture("bg.png", 800, 600, false, [](int32_t x, int32_t y) {
        return uint32_t(x * 255 / 799) << 24 | 0x40u << 16 | uint32_t(y * 255 / 599) << 8 | 255;
    });
    // Character 100 x 200 at (300, 200): the top half opaque green, the
    // lower half green at alpha 128, the right 20 columns transparent.
    WritePicture("ch.png", 100, 200, true, [](int32_t x, int32_t y) {
        uint32_t alpha = x >= 80 ? 0 : y < 100 ? 255 : 128;
        return 0x20u << 24 | 0xE0u << 16 | 0x30u << 8 | alpha;
    });
    Write("bg.txt", "cel 0\nstate 0 0 0 0\n");
    Write("ch.txt", "cel 1\nstate 300 200 3 0\n");
    Write("scene.txt", "obj 0 1 1 0 9999 1\nobj 1 1 1 0 0 1\nVarSet $1 1\n@end\nLineRestart @end\n");
    Write("game.txt", "caption t\ndefine W: 800\ndefine H: 600\ndefine L: 8\ndefine NV: 20\n"
                      "scene 0 scene.txt\ntable f bg.txt\ntable f ch.txt\npicture c bg.png\npicture c ch.png\n");
    pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
    Launch();
    for (int turn = 0; turn < 50 && Var(1) == 0; ++turn) ASSERT_TRUE(Turn());
    ASSERT_EQ(Var(1), 1);
    ASSERT_TRUE(Turn());  // the turn after the commit presents it

    auto background = [](int32_t x, int32_t y) {
        return uint32_t(x * 255 / 799) << 16 | 0x40u << 8 | uint32_t(y * 255 / 599);
    };
    auto channel = [](uint32_t c, int shift) { return int(c >> shift & 255); };
    struct Point {
        int32_t x, y;
    } plain[] = {{0, 0}, {799, 599}, {299, 250}, {400, 250}, {390, 350}, {350, 199}, {350, 400}};
    for (const Point& p : plain) EXPECT_EQ(backend->PixelAt(p.x, p.y), background(p.x, p.y)) << p.x << "," << p.y;
    for (const Point& p : {Point{300, 200}, Point{379, 299}, Point{340, 250}})
        EXPECT_EQ(backend->PixelAt(p.x, p.y), 0x20E030u) << p.x << "," << p.y;
    for (const Point& p : {Point{300, 300}, Point{379, 399}, Point{340, 350}}) {
        uint32_t got = backend->PixelAt(p.x, p.y), under = background(p.x, p.y);
        for (int shift : {16, 8, 0}) {
            int s = channel(0x20E030u, shift), t = channel(under, shift);
            EXPECT_NEAR(channel(got, shift), t + (((s - t) * 128) >> 8), 1) << p.x << "," << p.y << " " << shift;
        }
    }
    EXPECT_TRUE(backend->Boxes().empty());
}
