#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "archives/LZW.h"
#include "tests/archives/GameFolder.h"

// The demo game, packed by the velamor-pack program itself, opens with its
// caption, screen size and scenes.
TEST(DemoGame, PackedByTheToolItOpens) {
    GameFolder folder;
    std::string command = std::string(VELAMOR_TOOLS_DIR) + "/velamor-pack " + VELAMOR_SOURCE_DIR +
                          "/demo/game.manifest " + folder.Dir();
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

    // A fault in the sources ends the tool with a message and status 1.
    std::string bad = std::string(VELAMOR_TOOLS_DIR) + "/velamor-pack " + folder.File("none.manifest") + " " +
                      folder.Dir() + " 2>/dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
}
