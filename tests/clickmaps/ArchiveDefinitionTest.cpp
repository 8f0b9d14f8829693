// Definitions from a packed game folder: category 'e' entries through
// LZW::LoadClickableMap and the system file's two built-in maps.
#include <gtest/gtest.h>

#include "archives/LZW.h"
#include "tests/archives/GameFolder.h"
#include "textwindow/ClickableMap.h"
#include "tools/packlib/Manifest.h"
#include "tools/packlib/TableWriters.h"

namespace {

// Packs two 'e' entries and both built-in maps, opens the folder with LZW and turns each stored
// definition back into a map. An 'e' entry is found by its place in the order of the Add calls, so
// number 0 is the map with value 4 and number 1 the one with two buttons.
TEST(ArchiveDefinition, EntriesAndBuiltInMapsLoadIntoMaps) {
    GameFolder game;
    game.Scene(0, "msg 0 x\n");
    game.Add('e', pack::CompileClickableMap("button 1 0 0 10 10\nvalue 4\n", "e0"));
    game.Add('e', pack::CompileClickableMap("button 1 0 0 10 10\nbutton 2 10 0 20 10\ncancel 3\n", "e1"));
    // The two built-in maps get different extra objects, 8 and 9, so a mix-up of the two
    // definitions would show in the checks at the end.
    game.system.mapDefinition1 = pack::CompileClickableMap("extra 8\nbutton 0 0 0 5 5\n", "m1");
    game.system.mapDefinition2 = pack::CompileClickableMap("extra 9\n", "m2");
    game.Write();

    LZW lzw;
    lzw.OpenAndLoadStartScript(game.Dir());
    ByteBuffer definition(ByteBuffer::StepGlobal);
    GGClickableMap first, second, missing;
    // One buffer serves every load, so each definition has to become a map before the next call
    // fills the buffer again.
    ASSERT_EQ(lzw.LoadClickableMap(0, definition), 1);
    EXPECT_TRUE(first.LoadDefinition(definition));
    ASSERT_EQ(lzw.LoadClickableMap(1, definition), 1);
    EXPECT_TRUE(second.LoadDefinition(definition));
    // Only entries 0 and 1 were added, so number 2 is one past the end and the answer is 0.
    EXPECT_EQ(lzw.LoadClickableMap(2, definition), 0);

    ASSERT_EQ(first.Buttons.size(), 1u);
    EXPECT_EQ(first.Buttons[0]->Value, 4);
    ASSERT_EQ(second.Buttons.size(), 2u);
    EXPECT_EQ(second.CancelValue, 3);
    // The buttons meet at x = 10, so x = 15 lies in the second one, (10, 0)-(20, 10), which has
    // index 1.
    EXPECT_EQ(second.RectHitTest(15, 5), 1);

    GGClickableMap frame1, frame2;
    EXPECT_TRUE(frame1.LoadDefinition(lzw.MapDefinition1()));
    EXPECT_TRUE(frame2.LoadDefinition(lzw.MapDefinition2()));
    EXPECT_EQ(frame1.ExtraObject, 8);
    EXPECT_EQ(frame1.Buttons.size(), 1u);
    EXPECT_EQ(frame2.ExtraObject, 9);
}

// The manifest's readable forms: "table e" and "clickmap <n> <file> text".
TEST(ArchiveDefinition, TheManifestCompilesTheTextForms) {
    GameFolder game;
    const auto src = game.path / "src";
    std::filesystem::create_directories(src);
    auto write = [&](const char* name, const std::string& text) {
        pack::WriteBytes((src / name).string(), {text.begin(), text.end()});
    };
    write("start.scene", "msg 0 x\n");
    write("map.txt", "button 3 1 2 3 4\nscene 7\n");
    write("frame.txt", "extra 5\nmask 2\n");
    write("game.manifest", "caption game\nscene 0 start.scene\ntable e map.txt\nclickmap 2 frame.txt text\n");
    // The folder comes from the manifest here, not from game.Write(). The "table e" line becomes
    // 'e' entry 0, and "clickmap 2" becomes the definition that MapDefinition2 gives.
    pack::BuildGameFolder((src / "game.manifest").string(), game.Dir(), {});

    LZW lzw;
    lzw.OpenAndLoadStartScript(game.Dir());
    ByteBuffer definition(ByteBuffer::StepGlobal);
    ASSERT_EQ(lzw.LoadClickableMap(0, definition), 1);
    GGClickableMap map, frame;
    EXPECT_TRUE(map.LoadDefinition(definition));
    ASSERT_EQ(map.Buttons.size(), 1u);
    EXPECT_EQ(map.Buttons[0]->Scene, 7);
    EXPECT_TRUE(frame.LoadDefinition(lzw.MapDefinition2()));
    EXPECT_EQ(frame.ExtraObject, 5);
    EXPECT_EQ(frame.MaskPictureEntry, 2);
}

}  // namespace
