/*
 * Writes small game folders and opens them with LZW, to pin down which entries can be read back
 * and which missing, shortened, locked or damaged files stop start-up. A test fills a GameFolder,
 * calls Write, may then remove, cut or replace single files, and only after that calls
 * OpenAndLoadStartScript. Start-up failures arrive as a ScriptException, which ErrorOf turns into
 * text for comparison. ReadEntry returns a byte count and leaves the bytes in the LZW object, so
 * each result is checked before the next read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "archives/LZW.h"
#include "common/ScriptException.h"
#include "tests/archives/GameFolder.h"
#include "tools/packlib/TableWriters.h"

namespace fs = std::filesystem;

namespace {
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Runs f and gives the text of the ScriptException it throws ("" if none).
template <typename F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (const ScriptException& e) {
        return e.Text();
    }
    return "";
}

// Copies what the last ReadEntry on this object left in its output.
std::vector<uint8_t> EntryBytes(LZW& lzw) { return {lzw.Output(), lzw.Output() + lzw.OutputSize()}; }

struct Letter {
    char letter;
    int kind;  // 1 scene data, 2 picture data, 0 sound data (read directly)
};
const Letter kLetters[] = {{'a', 1}, {'d', 1}, {'e', 1}, {'f', 1}, {'m', 1}, {'p', 1}, {'q', 1}, {'t', 1},
                           {'v', 1}, {'b', 2}, {'c', 2}, {'n', 2}, {'o', 2}, {'h', 0}, {'i', 0}, {'j', 0},
                           {'k', 0}, {'u', 0}};

// strchr also finds the terminating 0, so a letter of 0 would count as packed; kLetters holds
// none.
bool Packed(char letter) { return std::strchr("bcenop", letter) != nullptr; }
}  // namespace

TEST(ArchiveSet, EveryLetterRoundTripsThroughReadEntry) {
    GameFolder game;
    // Has to come before the loop: the 'a' entries added there also get id 0, and start-up takes
    // the first scene with that id.
    game.Scene(0, "msg 0 hello\n");
    for (const Letter& l : kLetters) {
        std::string text = std::string(40, l.letter) + "-entry-" + std::string(30, l.letter);
        game.Add(l.letter, Bytes(text));
        // A second entry per letter, so that the one read back does not start where the first
        // does.
        game.Add(l.letter, Bytes(text + "#2"));
    }
    game.Add('l', Bytes("old!"));
    game.Add('l', Bytes("held"));  // the last 'l' wins
    pack::EntrySource alt;
    // Added after the loop's two 'b' entries, so it is found as 'b' entry 2.
    alt.letter = 'b';
    alt.alternate = 1;
    alt.bytes = Bytes("alternate picture bytes");
    game.archives.Add(alt);
    game.Write();

    LZW lzw;
    lzw.OpenAndLoadStartScript(game.Dir());
    for (const Letter& l : kLetters) {
        // Scene 0 already takes the first 'a' place. The counts are thus 3 for 'a', 3 for 'b' with
        // its alternate entry, and 2 for the other letters.
        int base = l.letter == 'a' ? 1 : 0;
        ASSERT_EQ(lzw.CategoryCount(l.letter), base + 2 + (l.letter == 'b')) << l.letter;
        const ArchiveMap& e = *lzw.Entry(l.letter, base + 1);
        std::string want = std::string(40, l.letter) + "-entry-" + std::string(30, l.letter) + "#2";
        if (l.kind == 0) {
            std::vector<uint8_t> got(e.StoredSize);
            // Sound entries do not go through ReadEntry: the caller reads the stored bytes from
            // the data file at the entry's offset.
            ASSERT_TRUE(lzw.SoundDataFile().ReadAt(e.Offset, got.size(), got.data())) << l.letter;
            EXPECT_EQ(got, Bytes(want)) << l.letter;
            continue;
        }
        bool packed = Packed(l.letter);
        if (packed) {
            // The text is 79 bytes, mostly two runs of one letter, so packing must make it
            // smaller.
            EXPECT_LT(e.StoredSize, e.UnpackedSize) << l.letter;
        }
        ASSERT_EQ(lzw.ReadEntry(e, l.kind, packed), int32_t(want.size())) << l.letter;
        EXPECT_EQ(EntryBytes(lzw), Bytes(want)) << l.letter;
        EXPECT_EQ(lzw.Output()[want.size()], 0) << l.letter;  // a 0 byte follows
    }
    EXPECT_EQ(lzw.Categories().HeldLayerEntry().UnpackedSize, 4u);
    ASSERT_EQ(lzw.ReadEntry(lzw.Categories().HeldLayerEntry(), LZW::SceneData, false), 4);
    EXPECT_EQ(EntryBytes(lzw), Bytes("held"));
    const ArchiveMap& a = *lzw.Entry('b', 2);
    ASSERT_EQ(lzw.ReadEntry(a, LZW::PictureData, true), 23);
    EXPECT_EQ(EntryBytes(lzw), alt.bytes);
    EXPECT_EQ(lzw.ReadEntry(a, 7, true), 0);  // a kind without a file reads nothing
}

TEST(ArchiveSet, OverridesReadFromTheOverrideDataFile) {
    GameFolder game;
    game.Scene(0, "msg 0 x\n");
    game.Add('b', Bytes("normal picture"));
    pack::EntrySource o;
    // Override records are filed under '0' whatever they replace; overrideKind carries the letter
    // of the replaced kind.
    o.letter = '0';
    o.overrideKind = 'b';
    o.overrideTarget = 0;
    o.bytes = Bytes("override picture, override picture");
    game.archives.Add(o);
    o.overrideKind = 'j';
    o.bytes = Bytes("voice");
    game.archives.Add(o);
    game.Write();
    {
        // The enclosing block ends this object and closes its files, so that the folder can be
        // opened again below.
        LZW lzw;
        lzw.OpenAndLoadStartScript(game.Dir());
        ASSERT_TRUE(lzw.OverridesOpen());
        ASSERT_EQ(lzw.CategoryCount('0'), 2);
        const ArchiveMap& e = *lzw.Entry('0', 0);
        ASSERT_GT(lzw.ReadEntry(e, LZW::PictureData, true), 0);
        EXPECT_EQ(EntryBytes(lzw), Bytes("override picture, override picture"));
        // The voice override is stored as it is and read directly, unlike the picture override
        // above, which is unpacked.
        const ArchiveMap& v = *lzw.Entry('0', 1);
        std::vector<uint8_t> voice(v.StoredSize);
        ASSERT_TRUE(lzw.OverrideDataFile().ReadAt(v.Offset, voice.size(), voice.data()));
        EXPECT_EQ(voice, Bytes("voice"));
    }
    // Without "Arc08.dat" the game runs without overrides.
    fs::remove(game.File("Arc08.dat"));
    LZW lzw;
    lzw.OpenAndLoadStartScript(game.Dir());
    EXPECT_FALSE(lzw.OverridesOpen());
    EXPECT_EQ(lzw.CategoryCount('0'), 0);
}

TEST(ArchiveSet, MissingFiles) {
    struct Case {
        const char* file;
        bool fails;
    } cases[] = {{"dSy.dat", true},   {"dSch.dat", true}, {"dSc.dat", true},  {"dPih.dat", true},
                 {"dPi.dat", true},   {"dSo.dat", true},  {"dSoh.dat", true}, {"dPia.dat", false},
                 {"Arc07.dat", false}};
    for (const Case& c : cases) {
        // A fresh folder per case, so that just one file is missing each time.
        GameFolder game;
        game.Scene(0, "msg 0 x\n");
        pack::EntrySource alt;
        alt.letter = 'b';
        alt.alternate = 1;
        alt.bytes = Bytes("alt");
        game.archives.Add(alt);
        // Added after the alternate entry, so the alternate one is 'b' entry 0 and this one, 5
        // bytes long, is entry 1.
        game.Add('b', Bytes("plain"));
        game.Write();
        fs::remove(game.File(c.file));
        LZW lzw;
        std::string error = ErrorOf([&] { lzw.OpenAndLoadStartScript(game.Dir()); });
        EXPECT_EQ(error, c.fails ? game.File(c.file) + "開けません" : "") << c.file;
        if (c.fails) continue;
        // Only the reads of alternate entries need "dPia.dat".
        EXPECT_EQ(lzw.ReadEntry(*lzw.Entry('b', 0), LZW::PictureData, true) < 0,
                  std::string(c.file) == "dPia.dat");
        EXPECT_EQ(lzw.ReadEntry(*lzw.Entry('b', 1), LZW::PictureData, true), 5);
    }
}

// A data file cut short (a broken copy or download) is reported by name at
// start-up instead of leaving the game without the entries past the cut.
TEST(ArchiveSet, DataFilesShorterThanTheirIndexSays) {
    for (const char* file : {"dSc.dat", "dPi.dat", "dSoh.dat"}) {
        GameFolder game;
        game.Scene(0, "msg 0 x\n");
        game.Add('b', Bytes("plain picture"));
        game.Add('k', Bytes("a sound's bytes"));
        game.Write();
        // One byte less is enough, since the last entry then runs past the end.
        fs::resize_file(game.File(file), fs::file_size(game.File(file)) - 1);
        LZW lzw;
        EXPECT_EQ(ErrorOf([&] { lzw.OpenAndLoadStartScript(game.Dir()); }), game.File(file) + "開けません") << file;
    }
}

TEST(ArchiveSet, NoSceneZeroAndTheFirstOfTwoScenes) {
    GameFolder game;
    // The folder has a scene, but none with id 0, which is the one start-up needs.
    game.Scene(1, "msg 0 one\n");
    game.Write();
    LZW lzw;
    EXPECT_EQ(ErrorOf([&] { lzw.OpenAndLoadStartScript(game.Dir()); }), "開始スクリプトを開けません");

    GameFolder two;
    two.Scene(0, "msg 0 first\n");
    two.Scene(0, "msg 0 second\nmsg 0 more\n");
    two.Write();
    LZW lzw2;
    lzw2.OpenAndLoadStartScript(two.Dir());
    // The first scene has one line and the second two, so a count of 1 shows that the first was
    // taken.
    EXPECT_EQ(lzw2.Scene().RecordCount(), 1);
    EXPECT_EQ(lzw2.LoadScript(5), 0);
}

TEST(ArchiveSet, ASecondCopyCannotOpenTheSameArchives) {
    GameFolder game;
    game.Scene(0, "msg 0 x\n");
    game.Write();
    // Held by pointer so that it can be closed in the middle of the test.
    auto first = std::make_unique<LZW>();
    first->OpenAndLoadStartScript(game.Dir());
    LZW second;
    // The message is the same as for a missing file, and it names the scene data file.
    EXPECT_EQ(ErrorOf([&] { second.OpenAndLoadStartScript(game.Dir()); }), game.File("dSc.dat") + "開けません");
    first.reset();  // closing the files drops the locks
    LZW third;
    EXPECT_EQ(ErrorOf([&] { third.OpenAndLoadStartScript(game.Dir()); }), "");
}

TEST(ArchiveSet, DamagedIndexesAndEntries) {
    GameFolder game;
    game.Scene(0, "msg 0 x\n");
    game.Add('q', Bytes("0123456789"));
    game.Write();
    // A hand-made scene index: an entry with a huge unpacked size and a raw
    // entry stored larger than unpacked.
    std::vector<uint8_t> records;
    // Appends one raw index record, which lets the test claim sizes that do not match the data.
    auto add = [](std::vector<uint8_t>& to, char letter, uint32_t id, uint32_t offset, uint32_t stored,
                  uint32_t unpacked) {
        pack::IndexEntry e;
        e.letter = letter;
        e.id = id;
        e.offset = offset;
        e.storedSize = stored;
        e.unpackedSize = unpacked;
        pack::AppendIndexRecord(to, e);
    };
    uint32_t dataSize = uint32_t(fs::file_size(game.File("dSc.dat")));
    // Keeps scene 0 readable, so that start-up succeeds and the damaged entries can be tried one
    // by one.
    add(records, 'a', 0, 0, 17, 17);
    // Four stored bytes that claim to unpack to 0x7FFFFFFF; start-up accepts the record, and only
    // reading it fails.
    add(records, 'a', 2, 0, 4, 0x7FFFFFFF);
    add(records, 'q', 0, 0, 17, 3);
    pack::WriteBytes(game.File("dSch.dat"), pack::PackedFile(records, false));
    // A sound index whose music-name entry claims 4 GiB.
    std::vector<uint8_t> sounds;
    add(sounds, 'h', 0, 0, 4, 0xFFFFFFFFu);
    pack::WriteBytes(game.File("dSo.dat"), pack::PackedFile(sounds, false));
    // The explicit length keeps the closing 0 byte, at which a conversion from the plain literal
    // would stop.
    pack::WriteBytes(game.File("dSoh.dat"), Bytes(std::string("bgm\0", 4)));
    // Entries past the data file's end (a scene whose bytes run past it, one
    // stored beyond it under the 256 MiB cap).
    ArchiveMap pastEnd{'a', dataSize - 2, 10, 10, 1};
    ArchiveMap beyond{'a', 0, 0x0FFFFFFF, 17, 3};
    {
        LZW lzw;
        lzw.OpenAndLoadStartScript(game.Dir());
        // Neither size is allocated: both are bound by the data file first.
        EXPECT_EQ(lzw.ReadEntry(beyond, LZW::SceneData, true), -1);
        EXPECT_EQ(lzw.ReadEntry(beyond, LZW::SceneData, false), -1);
        EXPECT_EQ(lzw.LoadMusicFileNames(), 1);
        // The name comes out whole although the entry claims 0xFFFFFFFF bytes: the four stored
        // ones are what counts.
        EXPECT_EQ(lzw.MusicFileNames, std::vector<std::string>{"bgm"});
        EXPECT_EQ(lzw.ReadEntry(pastEnd, LZW::SceneData, false), -1);
        // This index lists scenes 0 and 2 only; id 1 belongs to pastEnd, which is not in it yet.
        EXPECT_EQ(lzw.LoadScript(1), 0);
        EXPECT_EQ(lzw.ReadEntry(*lzw.Entry('a', 1), LZW::SceneData, true), -1);
        // A raw read goes by the stored size, 17, even where the unpacked size says 3.
        EXPECT_EQ(lzw.ReadEntry(*lzw.Entry('q', 0), LZW::SceneData, false), 17);
        EXPECT_EQ(lzw.ReadEntry(*lzw.Entry('q', 0), LZW::SceneData, true), 3);  // packed: cut at its size
    }
    // An index that names them is a damaged archive: start-up says which.
    for (const ArchiveMap& e : {pastEnd, beyond}) {
        // Starts from the good records each time, so that each round adds just one bad entry.
        std::vector<uint8_t> withIt = records;
        add(withIt, 'a', e.Id, e.Offset, e.StoredSize, e.UnpackedSize);
        pack::WriteBytes(game.File("dSch.dat"), pack::PackedFile(withIt, false));
        LZW lzw;
        // The index was replaced, but the error names the data file that is too short for it.
        EXPECT_EQ(ErrorOf([&] { lzw.OpenAndLoadStartScript(game.Dir()); }), game.File("dSc.dat") + "開けません");
    }
    // Puts back a scene index that opens, so that an error below can only come from the sound
    // index.
    pack::WriteBytes(game.File("dSch.dat"), pack::PackedFile(records, false));
    // Index headers that promise more than the file holds.
    struct Header {
        int64_t n1, n2;
    } headers[] = {{27, 100000}, {99999999, 4}};
    for (const Header& h : headers) {
        std::vector<uint8_t> file = pack::HeaderDigits(h.n1);
        auto n2 = pack::HeaderDigits(h.n2);
        file.insert(file.end(), n2.begin(), n2.end());
        // The file is 20 bytes long with its header, so 100000 packed bytes cannot be there while
        // 4 can.
        file.resize(20, 0x01);
        pack::WriteBytes(game.File("dSo.dat"), file);
        LZW lzw;
        std::string error = ErrorOf([&] { lzw.OpenAndLoadStartScript(game.Dir()); });
        // A large N1 reserves only what 4 packed bytes can give.
        EXPECT_EQ(error, h.n2 > 4 ? game.File("dSo.dat") + "開けません" : "");
    }
}
