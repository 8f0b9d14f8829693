// Pictures and sounds named in a manifest: the packer library encodes them
// into a game folder, the archive manager gives them back.
#include <gtest/gtest.h>

#include <filesystem>

#include "archives/LZW.h"
#include "tests/archives/GameFolder.h"
#include "tests/pictures/PictureFixtures.h"
#include "tools/packlib/Manifest.h"
#include "tools/packlib/PackError.h"

namespace fs = std::filesystem;
using fixtures::Colour;

namespace {

// A 16-bit mono PCM WAVE file of n samples of value v.
std::vector<uint8_t> Wave(size_t n, int16_t v) {
    // The result is a 44-byte header and 2 * n bytes of samples. The RIFF size leaves out its own
    // first 8 bytes: for n = 50 it is 136, the data size is 100 and the whole file has 144 bytes.
    std::vector<uint8_t> out;
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(s[i]));
    };
    auto le = [&](uint32_t value, int bytes) {
        // Low byte first, as WAVE requires. Only the lowest bytes asked for are written, so a
        // negative sample keeps its two's complement form.
        for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
    };
    text("RIFF"), le(uint32_t(36 + 2 * n), 4), text("WAVE");
    text("fmt "), le(16, 4), le(1, 2), le(1, 2), le(8000, 4), le(16000, 4), le(2, 2), le(16, 2);
    text("data"), le(uint32_t(2 * n), 4);
    for (size_t i = 0; i < n; ++i) le(uint16_t(v), 2);
    return out;
}

// Takes the buffer's whole capacity, not its size, so a comparison holds only if the load made the
// buffer exactly as long as the entry.
std::vector<uint8_t> Contents(const ByteBuffer& b) { return {b.data(), b.data() + b.capacity()}; }

// A game folder built from a manifest in src/, whose media lie in assets/
// (the packer's search folder) unless the manifest's folder has them.
class ManifestMedia : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(game.path / "src");
        fs::create_directories(game.path / "assets");
        Asset("opaque.png", picturewriter::WritePng(fixtures::Small(false, false), false));
        Asset("alpha.png", picturewriter::WritePng(fixtures::Small(true, true), true, true, true));
        Asset("frame.bmp", picturewriter::WriteBmp(fixtures::Small(false, false)));
        // The three sounds differ in length as well as in sample value, so an entry fetched under
        // the wrong number can't compare equal.
        Asset("chime.wav", Wave(50, 1000));
        Asset("voice.wav", Wave(60, 2000));
        Asset("other.wav", Wave(70, 3000));
        Asset("track.ogg", {'O', 'g', 'g', 'S', 1, 2, 3});
        Asset("text.txt", {'h', 'i'});
    }
    void Asset(const std::string& name, const std::vector<uint8_t>& bytes) {
        pack::WriteBytes((game.path / "assets" / name).string(), bytes);
    }
    void Build(const std::string& statements) {
        std::string manifest = (game.path / "src" / "game.manifest").string();
        std::string scene = (game.path / "src" / "start.scene").string();
        // The fixed lines form a manifest that builds by itself, so a test's own statements decide
        // whether the build succeeds. The scene is named relative to src/, while media are found
        // through the search folder passed below.
        std::string text = "caption game\ndefine BV: 16\nscene 0 start.scene\n" + statements;
        pack::WriteBytes(manifest, {text.begin(), text.end()});
        pack::WriteBytes(scene, {'m', 's', 'g', ' ', '0', ' ', 'x', '\n'});
        pack::BuildGameFolder(manifest, game.Dir(), {(game.path / "assets").string()});
    }
    GameFolder game;
};

}  // namespace

TEST_F(ManifestMedia, PicturesAndSoundsComeBackFromTheArchives) {
    // Numbers follow the order of the statements within a type: these are pictures 0 to 4 and
    // voices 0 and 1. Both voices name the same file, so only the override can make voice 1
    // differ. The music and movie files don't exist in the folder, as just their names are stored.
    // The music literal is split because a hex escape would otherwise swallow the digits 01.
    Build("picture c opaque.png\n"
          "picture c alpha.png\n"
          "picture a alpha.png alternate\n"
          "picture b frame.bmp\n"
          "picture a opaque.png\n"
          "override-picture 0 a alpha.png\n"
          "effect chime.wav\n"
          "voice voice.wav\n"
          "voice voice.wav\n"
          "override-voice 1 other.wav\n"
          "stream track.ogg 10 20 4410 plain\n"
          "music bgm/\xE6\x9B\xB2" "01.ogg\n"  // UTF-8 in the manifest
          "movie op.mpg\n");
    LZW lzw;
    lzw.OpenAndLoadStartScript(game.Dir());

    uint8_t flags[] = {7, 7, 7, 0, 0};  // picture 0 is overridden by a masked RGBA picture
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(lzw.LoadPicture(n, 0, 0), 1);
        const CPicture& p = *lzw.GetPicture(n);
        EXPECT_EQ(p.Width, 3);
        EXPECT_EQ(p.Height, 2);
        EXPECT_EQ(p.Flags, flags[n]);
        // Opposite corners are checked, so flipped rows or swapped colour channels would show up
        // in one of them.
        EXPECT_EQ(Colour(p, 0, 0), 0x0A141Eu);
        EXPECT_EQ(Colour(p, 2, 1), 0x070809u);
    }

    // One buffer serves all the loads. The stream entry, 12 + 7 = 19 bytes, follows a voice of
    // 184, so a load must also be able to make the buffer shorter.
    ByteBuffer b;
    ASSERT_EQ(lzw.LoadSoundEffect(0, b), 1);
    EXPECT_EQ(Contents(b), Wave(50, 1000));
    ASSERT_EQ(lzw.LoadVoice(0, b), 1);
    EXPECT_EQ(Contents(b), Wave(60, 2000));
    ASSERT_EQ(lzw.LoadVoice(1, b), 1);
    EXPECT_EQ(Contents(b), Wave(70, 3000));
    ASSERT_EQ(lzw.LoadStreamMusic(0, b), 1);
    // Three 32-bit numbers, low byte first, precede the unchanged file: 10, 20 and 4410, which is
    // 0x113A and so begins 3A 11.
    EXPECT_EQ(Contents(b), (std::vector<uint8_t>{10, 0, 0, 0, 20, 0, 0, 0, 0x3A, 0x11, 0, 0, 'O', 'g', 'g', 'S', 1, 2, 3}));
    EXPECT_EQ(lzw.LoadMusicFileNames(), 1);
    EXPECT_EQ(lzw.LoadMovieFileNames(), 1);
    EXPECT_EQ(lzw.MusicFileNames, (std::vector<std::string>{"bgm/曲01.ogg"}));  // Shift-JIS on both sides
    EXPECT_EQ(lzw.MovieFileNames, (std::vector<std::string>{"op.mpg"}));
}

TEST_F(ManifestMedia, UnusableSourcesStopThePacker) {
    const char* faults[] = {
        "picture x opaque.png\n",  "picture c frame.bmp\n",       "picture a text.txt\n",
        "picture c opaque.png alt\n", "picture b missing.bmp\n", "effect text.txt\n",
        "voice alpha.png\n",       "stream chime.wav 0 0 0\n",    "override-picture 0 c text.txt\n",
        "music\n",
    };
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        // Build rewrites the manifest each time, so no fault carries over into the next round.
        // Another exception type would fail the test too.
        EXPECT_THROW(Build(fault), pack::PackError);
    }
}
