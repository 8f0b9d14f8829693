/*
 * Writes save files into a temporary folder and checks how they are listed, which slot a quick
 * save takes and how a file is replaced. Save builds an image of version 3, Put stores it under a
 * slot's name with a chosen time, and ScanSlotFiles fills one list for the numbered slots and one
 * for the quick slots. The later tests make writes fail, or kill the writing process, and require
 * the old or the new file to be there whole.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "saves/AtomicFile.h"
#include "saves/SlotFiles.h"
#include "tests/saves/SaveBytes.h"

namespace fs = std::filesystem;
using namespace savebytes;

namespace {

// Gives each test an empty folder of its own and removes it afterwards.
class SlotFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name keep runs side by side out of each other's files.
        folder = fs::temp_directory_path() /
                 ("velamor-slots-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Sequence numbers 0 to 99 are the numbered slots and 100 to 149 the quick ones, so quick slot
    // 7 is 107 here.
    std::string Path(int32_t sequence) const { return SlotFilePath(folder.string(), sequence); }
    void Put(int32_t sequence, const std::string& bytes, time_t mtime = 0) const {
        std::ofstream(Path(sequence), std::ios::binary) << bytes;
        // The stream above is closed by now, so no late write can change the time set here. An
        // mtime of 0 leaves the file with the time of writing.
        if (mtime) SetTime(sequence, mtime);
    }
    void SetTime(int32_t sequence, time_t mtime) const {
        // The pair holds the access time and the modification time. With no nanoseconds, two files
        // given the same second tie exactly.
        struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, Path(sequence).c_str(), times, 0), 0);
    }
    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts whatever is in the folder, so a temporary file left behind shows up.
    size_t FileCount() const { return size_t(std::distance(fs::directory_iterator(folder), {})); }

    fs::path folder;
};

// A save of version 3 whose engine block begins with the stamp.
std::string Save(const std::string& stamp, const std::string& title, const std::string& text,
                 const std::string& thumbnail = "THUMB") {
    // The stamp is the first field of the engine block, and the other blocks may be empty for a
    // scan to call the slot valid.
    const std::string blocks[9] = {Counted(stamp) + Ints({0}), "", "", "", "", "", "", "", ""};
    return Image(3, thumbnail, title, text, blocks);
}

constexpr time_t kDay = 86400;
// A fixed point in time: ages in these tests come from the offsets added to it, not from the
// clock.
constexpr time_t kBase = 1700000000;

}  // namespace

TEST_F(SlotFolderTest, PathsNameTheNumberedAndQuickSlots) {
    EXPECT_EQ(Path(0), folder.string() + "/save00.dat");
    EXPECT_EQ(Path(99), folder.string() + "/save99.dat");
    EXPECT_EQ(Path(100), folder.string() + "/Qsave00.dat");
    EXPECT_EQ(Path(149), folder.string() + "/Qsave49.dat");
}

TEST_F(SlotFolderTest, TheScanListsEverySlotWithWhatItsFileHolds) {
    const std::string good = Save("[10:00 2026,01/02]", "Chapter", "Hello\xFE\xFE");
    Put(0, good, kBase);
    Put(1, Save("[10:01 2026,01/02]", "Untitled", ""), kBase + 10);
    Put(5, Ints({4}) + "another version", kBase + 20);
    Put(6, good.substr(0, good.size() - 1), kBase + 30);  // cut
    Put(7, Ints({3, 2}) + "x", kBase + 40);                  // thumbnail beyond the file
    Put(8, "", kBase + 50);                                  // empty
    Put(9, Save(std::string(1024, 's'), "t", "x"), kBase + 60);  // stamp over 1023 bytes
    Put(100, Save("[11:00 2026,01/02]", "Quick", "q"), kBase + 5);

    SaveSlotList regular, quick;
    // The style comes before the scan because its text is what an empty slot shows in place of a
    // date.
    regular.ReadStyle("EMPTY\xC9");
    quick.ReadStyle("EMPTY\xC9");
    int32_t newest = -1;
    ScanSlotFiles(folder.string(), 3, regular, quick, newest);

    // The lists cover all the slots, with or without a file, so a slot's number is its index.
    ASSERT_EQ(regular.States.size(), 100u);
    ASSERT_EQ(quick.States.size(), 50u);
    for (const std::vector<std::string>* v : {&regular.Dates, &regular.Paths, &regular.Titles, &regular.Texts})
        EXPECT_EQ(v->size(), 100u);
    EXPECT_EQ(regular.States[0], SlotValid);
    EXPECT_EQ(regular.Dates[0], "[10:00 2026,01/02]");
    EXPECT_EQ(regular.Titles[0], "Chapter");
    EXPECT_EQ(regular.Texts[0], "Hello\xFE\xFE");
    EXPECT_EQ(std::string(regular.Thumbnails[0].begin(), regular.Thumbnails[0].end()), "THUMB");
    EXPECT_EQ(regular.Texts[1], "Untitled　");  // no text: the title and a full-width space
    EXPECT_EQ(regular.States[5], SlotOtherVersion);
    EXPECT_EQ(regular.Dates[5], "バージョンの異なるセーブデータ");
    EXPECT_EQ(regular.Paths[5], Path(5));  // it may be overwritten
    for (int slot : {6, 7, 8, 9}) {
        EXPECT_EQ(regular.States[size_t(slot)], SlotDamaged) << slot;
        EXPECT_TRUE(regular.Thumbnails[size_t(slot)].empty()) << slot;
    }
    EXPECT_EQ(regular.States[2], SlotEmpty);
    EXPECT_EQ(regular.Dates[2], "EMPTY");
    // Slots 0, 1 and 5 to 9 have a file of some kind, which makes 7; only 0 and 1 can be loaded.
    EXPECT_EQ(regular.FoundCount, 7);
    EXPECT_EQ(regular.ValidCount, 2);
    // Slot 1 is the newest save of this version; the quick one is older.
    EXPECT_EQ(regular.Newest, 1);
    // The quick save at kBase + 5 does not beat slot 1 at kBase + 10, so the scan leaves this at
    // -1. NewestQuickSave looks at the quick slots alone and still finds slot 0.
    EXPECT_EQ(quick.Newest, -1);
    EXPECT_EQ(newest, 1);
    EXPECT_EQ(quick.States[0], SlotValid);
    EXPECT_EQ(NewestQuickSave(quick), 0);

    // A later scan keeps no thumbnail of a file that went, and keeps
    // the newest number when it finds no save at all.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The same lists go in again, so anything left over from the first scan would show.
    ScanSlotFiles(folder.string(), 3, regular, quick, newest);
    EXPECT_TRUE(regular.Thumbnails[0].empty());
    EXPECT_EQ(newest, 1);
    EXPECT_EQ(regular.Newest, -1);
    EXPECT_EQ(NewestQuickSave(quick), -1);
}

TEST_F(SlotFolderTest, NewestSavesTieToTheEarlierSlot) {
    const std::string s = Save("[d]", "t", "x");
    Put(3, s, kBase);
    Put(4, s, kBase);
    // The higher slot is written first, so the order of writing cannot be what settles the tie.
    Put(100 + 2, s, kBase + 9);
    Put(100 + 1, s, kBase + 9);
    SaveSlotList regular, quick;
    int32_t newest = -1;
    ScanSlotFiles(folder.string(), 3, regular, quick, newest);
    EXPECT_EQ(regular.Newest, 3);
    EXPECT_EQ(quick.Newest, 1);
    // The overall number runs through both lists, so quick slot 1 is 101 here and 1 in its own
    // list. The numbered list keeps its 3 although a quick save is newer.
    EXPECT_EQ(newest, 101);
    EXPECT_EQ(NewestQuickSave(quick), 1);
}

TEST_F(SlotFolderTest, QuickSaveTakesTheFirstMissingSlotElseTheOldest) {
    const std::string s = Save("[d]", "t", "x");
    for (int n = 0; n <= 6; ++n) Put(100 + n, s, kBase - n * kDay);  // older and older
    // Slot 6 is the oldest at six days before kBase, but a free slot is taken before any save is
    // overwritten.
    EXPECT_EQ(ChooseQuickSaveSlot(folder.string()), 7);
    for (int n = 7; n < 50; ++n) Put(100 + n, s, kBase + n);
    // Now all fifty slots have a file, so age decides.
    EXPECT_EQ(ChooseQuickSaveSlot(folder.string()), 6);
    SetTime(100 + 6, kBase + 1000);
    // Slot 6 has just been made the youngest, which leaves 5 and 9 equally old; the lower number
    // wins.
    SetTime(100 + 9, kBase - 5 * kDay);  // same whole second as slot 5
    EXPECT_EQ(ChooseQuickSaveSlot(folder.string()), 5);
    // Another version counts like any file: it has an age.
    Put(100 + 2, Ints({9}), kBase - 100 * kDay);
    EXPECT_EQ(ChooseQuickSaveSlot(folder.string()), 2);
}

TEST_F(SlotFolderTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const std::string path = Path(0);
    const std::string old = Save("[old]", "t", "x");
    const std::string next = Save("[new]", "t", "y");
    Put(0, old);
    // Goes through the stages of a write in turn, each of which has to leave the folder as it was.
    for (AtomicWriteStep step : {AtomicWriteStep::Create, AtomicWriteStep::Write, AtomicWriteStep::Sync,
                                 AtomicWriteStep::Rename}) {
        // The fault is used up by one write, so it has to be armed again for each step, and the
        // plain write after the loop succeeds.
        InjectAtomicWriteFault(step);
        EXPECT_FALSE(WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(next.data()), next.size()))
            << int(step);
        EXPECT_EQ(Read(path), old) << int(step);
        EXPECT_EQ(FileCount(), 1u) << int(step);
    }
    EXPECT_TRUE(WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(next.data()), next.size()));
    EXPECT_EQ(Read(path), next);
    EXPECT_EQ(FileCount(), 1u);
    // A missing folder is reported as a failure.
    EXPECT_FALSE(WriteFileAtomically((folder / "no-such-folder" / "x").string(),
                                     reinterpret_cast<const uint8_t*>(next.data()), next.size()));
}

TEST_F(SlotFolderTest, AWriteReplacesALinkInsteadOfFollowingIt) {
    const fs::path outside = folder / "outside.txt";
    std::ofstream(outside) << "keep";
    // The slot's name is now a link to a file that is not a save.
    fs::create_symlink(outside, Path(1));
    const std::string bytes = "image";
    ASSERT_TRUE(WriteFileAtomically(Path(1), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // The new file takes the link's place, so the file the link pointed to keeps its content.
    EXPECT_EQ(Read(outside.string()), "keep");
    EXPECT_FALSE(fs::is_symlink(Path(1)));
    EXPECT_EQ(Read(Path(1)), "image");
}

// A writer killed at random moments of a save loop: the slot always holds
// one whole image, the old one or the new one.
TEST_F(SlotFolderTest, AProcessKilledWhileSavingNeverLeavesAnUnreadableSlot) {
    // The images differ in length and in their bytes, so a shortened file or a mixture of the two
    // equals neither.
    const std::string images[2] = {Save("[a]", "first", std::string(1000, 'a'), std::string(200000, 'A')),
                                   Save("[b]", "second", std::string(900, 'b'), std::string(300000, 'B'))};
    const std::string path = Path(0);
    // A whole image stands in the slot before the first child starts, so even a child killed at
    // once leaves something to read.
    ASSERT_TRUE(WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(images[0].data()), images[0].size()));
    // A fixed seed repeats the same waits; where they fall within a write still depends on the
    // machine.
    unsigned seed = 12345;
    auto seconds = [] {
        struct timespec t;
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    // The loop is limited by time, not by rounds, so a slow machine makes fewer rounds and the
    // test takes about as long.
    const double end = seconds() + 2.0;
    int rounds = 0;
    while (seconds() < end) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot run on into the rest of the test or
            // remove the folder; the kill is what ends it.
            for (unsigned i = 0;; ++i) {
                const std::string& image = images[i % 2];
                WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(image.data()), image.size());
            }
        }
        ::usleep(useconds_t(rand_r(&seed) % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child has been waited for, so nothing writes to the slot while it is read and
        // scanned.
        const std::string now = Read(path);
        ASSERT_TRUE(now == images[0] || now == images[1]) << "round " << rounds << ", " << now.size() << " bytes";
        SaveSlotList regular, quick;
        int32_t newest = -1;
        ScanSlotFiles(folder.string(), 3, regular, quick, newest);
        // The bytes are right at this point; the scan must also accept the slot as one that can be
        // loaded.
        ASSERT_EQ(regular.States[0], SlotValid) << "round " << rounds;
        ++rounds;
    }
    // Guards against a run so slow that hardly any kill took place.
    EXPECT_GT(rounds, 3);
}
