#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/VelamorApp.h"
#include "archives/LZW.h"
#include "common/CommandNames.h"
#include "executive/MainExecutive.h"
#include "tests/archives/GameFolder.h"
#include "tests/support/HeadlessFixture.h"
#include "tools/packlib/PackError.h"

namespace {
// Scene sources are UTF-8, while this file's literals are Shift-JIS.
std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

int32_t Int32At(const ScriptRecord& r, int at) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= uint32_t(uint8_t(r.text[at + k])) << (8 * k);
    return int32_t(v);
}

std::string Unscramble(const ScriptRecord& r) {
    std::string s;
    for (int i = 1; i < r.Length; ++i) s += char(uint8_t(r.text[i]) ^ uint8_t(r.Key));
    return s;
}

const char8_t kScene[] = u8R"(# scene 0
msg 65 こんにちは、世界
@top
  msg 0 a\x01b\\
SceneJump 3 $-7 '<' @end
cmd 31 "待つ"
obj 1 2
@end
raw 05 00 00 00 4D 23 4E 01 00
)";
}  // namespace

TEST(Scene, TextFormCompilesAndLoadsRecordByRecord) {
    GameFolder game;
    game.Scene(0, Utf8(kScene));
    game.Write();
    LZW lzw;
    lzw.OpenAndLoadStartScript(game.Dir());
    ScriptLineList& scene = lzw.Scene();
    ASSERT_EQ(scene.RecordCount(), 6);

    const ScriptRecord& msg = scene.RecordAt(0);
    EXPECT_EQ(msg.text[0], 'S');
    EXPECT_EQ(msg.Key, 65);
    EXPECT_EQ(Unscramble(msg), "こんにちは、世界");
    EXPECT_EQ(Unscramble(scene.RecordAt(1)), std::string("a\x01" "b\\"));

    const ScriptRecord& jump = scene.RecordAt(2);
    EXPECT_EQ(std::string(jump.text, 3), "M#N");
    EXPECT_EQ(Int32At(jump, 3), commands::CodeOf("SceneJump"));
    EXPECT_EQ(jump.text[7], 'N');
    EXPECT_EQ(Int32At(jump, 8), 3);
    EXPECT_EQ(jump.text[12], 'A');
    EXPECT_EQ(Int32At(jump, 13), -7);
    EXPECT_EQ(Int32At(jump, 18), '<');
    EXPECT_EQ(Int32At(jump, 23), 5);  // @end: the line after obj
    EXPECT_EQ(jump.Length, 27);

    const ScriptRecord& wait = scene.RecordAt(3);
    EXPECT_EQ(Int32At(wait, 3), 31);
    ASSERT_EQ(wait.text[7], 'S');
    uint8_t L = uint8_t(wait.text[8]);
    ASSERT_EQ(L, 4);  // two Shift-JIS characters
    std::string payload;
    for (int i = 0; i < L; ++i) payload += char(uint8_t(wait.text[12 + i]) ^ L);
    EXPECT_EQ(payload, "待つ");

    EXPECT_EQ(std::string(scene.RecordAt(4).text, 2), "M$");
    EXPECT_EQ(scene.RecordAt(5).Length, 5);
    EXPECT_STREQ(scene.RecordAt(5).text, "M#N\x01");
}

TEST(Scene, FaultsInTheTextFormAreReported) {
    const char* bad[] = {"NoSuchCommand 1\n", "msg 300 x\n", "SceneJump @nowhere\n", "cmd 3 \"open\n",
                         "@a\n@a\nmsg 0 x\n", "msg 0 bad \\q escape\n"};
    for (const char* source : bad) EXPECT_THROW(pack::CompileScene(source, "bad"), pack::PackError) << source;
}

class SceneEngineTest : public HeadlessTest {};

TEST_F(SceneEngineTest, NextLineFetchesEachRecordUpToFileEnd) {
    GameFolder game;
    game.Scene(0, "msg 1 one\nmsg 2 two\nVarSet $1 5\n");
    game.Write();
    backend->moduleFileName = game.File("velamor");
    auto engine = std::make_unique<MainExecutive>();
    engine->Archives.OpenAndLoadStartScript(engine->ModuleDir);
    // After the last record "<File End>" restarts scene 0 (no caller is on
    // the stack), and the fetch takes its first line again.
    const char* expected[] = {"one", "two", nullptr, "one"};
    for (const char* want : expected) {
        engine->NextLine();
        const ScriptRecord& line = engine->FetchedLine;
        if (!want) {
            EXPECT_EQ(std::string(line.text, 2), "M#");
        } else if (line.text[0] == 'S') {
            EXPECT_EQ(Unscramble(line), want);
        } else {
            EXPECT_STREQ(line.text, want);
            EXPECT_EQ(line.Length, 10);
        }
    }
}

class PackedStartupTest : public HeadlessTest {};

TEST_F(PackedStartupTest, CaptionAndClientSizeComeFromTheSystemFile) {
    GameFolder game;
    game.system.caption = "体験版\xFE" "1\xFE" "2";
    game.system.definitions = {{"W:", 1024}, {"H:", 576}, {"BV:", 3}, {"NV:", 10}};
    game.Scene(0, "msg 0 x\n");
    game.Write();
    backend->moduleFileName = game.File("velamor");
    platform::SetCommandLine("");
    auto app = std::make_unique<CVelamorApp>();
    ASSERT_TRUE(app->StartUp());
    EXPECT_TRUE(backend->Boxes().empty());
    EXPECT_EQ(app->Engine().InitDone, 1);
    EXPECT_EQ(app->Engine().Caption, "体験版\xFE" "1");  // cut before the last 0xFE
    const auto* window = backend->WindowState(app->MainWindow().Handle());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->caption, app->Engine().Caption);
    EXPECT_EQ(window->clientWidth, 1024);
    EXPECT_EQ(window->clientHeight, 576);
    EXPECT_EQ(app->Engine().Archives.FlagVariables.size(), 3u);
}
