// The packer checks a manifest as a game maker would want: each fault is one
// message with its file and line and nothing is written; the traps that
// still pack are warnings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tools/packlib/Manifest.h"
#include "tools/packlib/PackError.h"

namespace fs = std::filesystem;

namespace {

// A scene that waits for a click, a screen size and scene 0: packs cleanly.
const char kHead[] = "caption checks\ndefine W: 800\ndefine H: 600\nscene 0 scene0.txt\n";
// The letters in the message are full-width on purpose: half-width ones bring a warning of their
// own, and the warning cases below expect exactly one each.
const char kWaitingScene[] = "msg 23 ａｂｃ\nTextClearOrRefresh\nSceneJump 0\n";

// Gives each test its own folder with src for the sources and game for the output. Pack writes the
// sources and runs the packer on them; the test then looks at the returned error, at warnings or
// at the files in game.
class PackerChecks : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run at the same time out of
        // each other's folders.
        root = fs::temp_directory_path() / ("velamor-packer-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run with the same process id would bring extra files and
        // upset the count in ExpectUntouched.
        fs::remove_all(root);
        fs::create_directories(root / "src");
        fs::create_directories(root / "game");
        // What a played game folder holds besides the archives.
        Put(root / "game" / "dSy.dat", "old archives");
        Put(root / "game" / "velamor", "the engine");
        Put(root / "game" / "gsave00.dat", "a global save");
    }
    void TearDown() override { fs::remove_all(root); }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // the packer can read it at once. Binary mode keeps the bytes as given.
    static void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison in the caller.
    static std::string Get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Packs src/game.txt with the given sources; the error text, or "" when it packed.
    std::string Pack(const std::string& manifest, const std::map<std::string, std::string>& files) {
        Put(root / "src" / "game.txt", manifest);
        // Files from an earlier call in the same test stay in src unless they are named again here
        // or removed by the test.
        for (const auto& [name, text] : files) Put(root / "src" / name, text);
        try {
            // When the packer throws, this assignment does not happen and warnings keeps what the
            // previous call left, so it may be read only after Pack has returned an empty string.
            warnings = pack::BuildGameFolder((root / "src" / "game.txt").string(), (root / "game").string());
        } catch (const pack::PackError& e) {
            return e.what();
        }
        return "";
    }
    // The output folder holds exactly what SetUp put there.
    void ExpectUntouched(const std::string& name) {
        EXPECT_EQ(Get(root / "game" / "dSy.dat"), "old archives") << name;
        EXPECT_EQ(Get(root / "game" / "velamor"), "the engine") << name;
        // The count catches anything added to the folder, such as a half-written archive or a work
        // folder, which the two content checks would miss.
        EXPECT_EQ(std::distance(fs::directory_iterator(root / "game"), fs::directory_iterator()), 3) << name;
    }

    fs::path root;
    // The result of the last packing that succeeded.
    std::vector<std::string> warnings;
};

TEST_F(PackerChecks, EachFaultIsOneMessageWithItsFileAndLineAndNothingIsWritten) {
    const struct {
        const char* name;
        std::string manifest;
        std::string scene;
        std::string message;  // after the manifest's folder
    } cases[] = {
        {"unknown statement", std::string(kHead) + "frobnicate 1\n", kWaitingScene,
         "game.txt:5: unknown statement frobnicate"},
        {"unknown command", kHead, "msg 23 a\nJumpTo 3\n", "scene0.txt:2: unknown command JumpTo"},
        {"operand that is no number", kHead, "VarSet $x 1\n", "scene0.txt:1: not a number: x"},
        {"scene id named twice", std::string(kHead) + "scene 0 scene0.txt\n", kWaitingScene,
         "game.txt:5: scene 0 named twice (first at "},
        {"jump to a missing label", kHead, "TextClearOrRefresh\nLineRestart @nowhere\n",
         "scene0.txt:2: unknown label @nowhere"},
        {"jump to a missing scene", kHead, "TextClearOrRefresh\nSceneCall 7\n", "scene0.txt:2: no scene 7"},
        {"unreadable picture", std::string(kHead) + "picture c missing.png\n", kWaitingScene,
         "game.txt:5: cannot read "},
        {"unreadable scene", "caption x\nscene 0 missing.txt\n", "", "game.txt:2: cannot read "},
        {"definition out of range", std::string(kHead) + "define NV: -4\n", kWaitingScene,
         "game.txt:5: NV: -4 is outside 0..1000000 (the normal-variable count)"},
        {"screen too wide", "define W: 5000\n", kWaitingScene, "game.txt:1: W: 5000 is outside 1..4096"},
        {"unknown definition", std::string(kHead) + "define ZZ: 1\n", kWaitingScene,
         "game.txt:5: unknown definition ZZ:"},
        {"definition given twice", std::string(kHead) + "define W: 640\n", kWaitingScene,
         "game.txt:5: W: defined twice (first at "},
        {"right click naming no scene", std::string(kHead) + "define RC: 9\n", kWaitingScene,
         "game.txt:5: RC: names no scene 9"},
    };
    for (const auto& c : cases) {
        const std::string error = Pack(c.manifest, {{"scene0.txt", c.scene}});
        // The error begins with the path of the temporary folder, so the expected text is searched
        // for and not compared as a whole.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        ExpectUntouched(c.name);
        fs::remove(root / "src" / "scene0.txt");
    }
}

TEST_F(PackerChecks, TrapsThatStillPackAreWarningsWithTheirLine) {
    // A scene that never waits is reported at game.txt:4, the scene statement in kHead, since the
    // fault belongs to the scene as a whole. Message text is reported at its own line in
    // scene0.txt.
    const struct {
        const char* name;
        std::string manifest;
        std::string scene;
        std::string warning;
    } cases[] = {
        {"no screen size", "caption x\nscene 0 scene0.txt\n", kWaitingScene, "game.txt: no W: or H: definition"},
        {"a scene that never waits", kHead, "VarSet $1 1\nVarAdd $1 $1 1\n", "game.txt:4: scene 0 never waits"},
        {"a loop without a wait", kHead, "@top\nVarSet $1 1\nLineRestart @top\n", "game.txt:4: scene 0 never waits"},
        {"right click calls the start scene", std::string(kHead) + "define RC: 0\n", kWaitingScene,
         "game.txt:5: RC: 0 calls the start scene"},
        {"wheel calls the start scene", std::string(kHead) + "define WH: 0\n", kWaitingScene,
         "game.txt:5: WH: 0 calls the start scene"},
        {"half-width letters in a message", kHead, "msg 23 ＰageNew\nTextClearOrRefresh\nSceneJump 0\n",
         "scene0.txt:1: message text has half-width characters"},
        {"half-width katakana in a message", kHead, "msg 23 ｶﾀｶﾅ\nTextClearOrRefresh\nSceneJump 0\n",
         "scene0.txt:1: message text has half-width characters"},
    };
    for (const auto& c : cases) {
        // This has to be an assertion that stops the test: after a failed packing the warnings
        // would still be those of the case before.
        ASSERT_EQ(Pack(c.manifest, {{"scene0.txt", c.scene}}), "") << c.name;
        // Exactly one, so a case that sets off a second warning by accident fails too.
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << c.name << ": " << warnings[0];
    }
    // The value -1 names no scene and passes without a word, while 0 is a warning above and 9, a
    // scene that does not exist, is an error in the test before.
    ASSERT_EQ(Pack(std::string(kHead) + "define RC: -1\n", {{"scene0.txt", kWaitingScene}}), "");
    // The text after the check is evaluated only when the check fails, so warnings[0] is not
    // touched while the list is empty.
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    // Ruby markup, raw bytes and the number-slot escape are not text.
    ASSERT_EQ(Pack(kHead, {{"scene0.txt", "msg 23 {漢字|かんじ}\\x81\\x40n3です\nTextClearOrRefresh\nSceneJump 0\n"}}), "");
    EXPECT_TRUE(warnings.empty()) << warnings[0];
}

TEST_F(PackerChecks, APackingReplacesOnlyTheArchivesAndDropsOnesItNoLongerWrites) {
    // The manifest packed here gives no cause to write these two archives, so they can only be
    // leftovers and must be gone afterwards.
    Put(root / "game" / "Arc07.dat", "stale override index");
    Put(root / "game" / "Arc08.dat", "stale override data");
    ASSERT_EQ(Pack(kHead, {{"scene0.txt", kWaitingScene}}), "");
    const fs::path game = root / "game";
    EXPECT_NE(Get(game / "dSy.dat"), "old archives");
    EXPECT_EQ(Get(game / "velamor"), "the engine");
    EXPECT_EQ(Get(game / "gsave00.dat"), "a global save");
    // SetUp did not put this archive there, so the packing must have written it.
    EXPECT_TRUE(fs::exists(game / "dSch.dat"));
    EXPECT_FALSE(fs::exists(game / "Arc07.dat"));
    EXPECT_FALSE(fs::exists(game / "Arc08.dat"));
    // The packer's work folder must not stay behind after a packing that succeeded.
    EXPECT_FALSE(fs::exists(game / ".velamor-pack-work"));
}

}  // namespace
