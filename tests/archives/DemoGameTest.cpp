#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "archives/LZW.h"
#include "tests/archives/GameFolder.h"

// The demo game, packed by the velamor-pack program itself from its sources
// and the pictures and sounds made at build time, opens with its caption,
// screen size, scenes, pictures of each kind and sounds.
TEST(DemoGame, PackedByTheToolItOpens) {
    GameFolder folder;
    std::string command = std::string(VELAMOR_TOOLS_DIR) + "/velamor-pack " + VELAMOR_SOURCE_DIR +
                          "/demo/game.manifest " + folder.Dir() + " " + VELAMOR_DEMO_ASSETS_DIR;
    ASSERT_EQ(std::system(command.c_str()), 0);
    LZW lzw;
    lzw.OpenAndLoadStartScript(folder.Dir());
    EXPECT_EQ(lzw.Caption(), "ヴェラモール体験版");
    EXPECT_EQ(lzw.Definitions().W, 800);
    EXPECT_EQ(lzw.Definitions().H, 600);
    EXPECT_GT(lzw.Scene().RecordCount(), 3);
    EXPECT_EQ(lzw.LoadScript(1), 1);
    EXPECT_EQ(lzw.LoadNestedIntLists(), 1);
    EXPECT_EQ(lzw.LoadHiddenLayers(), 1);
    EXPECT_EQ(lzw.HiddenLayers, (std::vector<int32_t>{15}));

    struct Picture {
        int32_t width, height;
        uint8_t flags;
    } pictures[] = {{800, 600, 3}, {240, 400, 7}, {64, 64, 3}, {760, 170, 0}};  // c RGB, c RGBA, a, b
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(lzw.LoadPicture(n, 0, 0), 1);
        PicturePtr p = lzw.GetPicture(n);
        EXPECT_EQ(p->Width, pictures[n].width);
        EXPECT_EQ(p->Height, pictures[n].height);
        EXPECT_EQ(p->Flags, pictures[n].flags);
        EXPECT_EQ(p->ColourPlane.size(), size_t(p->Width) * size_t(p->Height) * 3);
        EXPECT_EQ(lzw.FlagVariables[n], 1);
    }
    ByteBuffer effect, voice;
    ASSERT_EQ(lzw.LoadSoundEffect(0, effect), 1);
    ASSERT_EQ(lzw.LoadVoice(0, voice), 1);
    for (const ByteBuffer* b : {&effect, &voice}) {
        ASSERT_GT(b->capacity(), 44);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->data()), 4), "RIFF");
    }

    // A fault in the sources ends the tool with a message and status 1.
    std::string bad = std::string(VELAMOR_TOOLS_DIR) + "/velamor-pack " + folder.File("none.manifest") + " " +
                      folder.Dir() + " 2>/dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
}
