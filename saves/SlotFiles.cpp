/*
 * Maps slot numbers to files, judges what those files hold and picks slots by their write times. A
 * scan reads the files one by one, has each one's bytes summarised and appends the result to the
 * numbered or the quick list, so an index means the same slot in all the vectors of a list. The
 * choice of a slot to overwrite asks the disk directly, while the search for the newest quick save
 * relies on the last scan.
 */
#include "saves/SlotFiles.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "saves/AtomicFile.h"
#include "saves/SaveImageLayout.h"

namespace {

// Far beyond any real save image; a longer file is not one.
constexpr size_t kMaxSlotFileBytes = size_t(64) << 20;

// Local midnight of the given day as whole seconds.
int64_t LocalTime(int year, int month, int day) {
    // std::tm counts years from 1900 and months from 0. The -1 lets mktime work out whether
    // daylight saving applies on that day.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_isdst = -1;
    return int64_t(std::mktime(&t));
}

std::string TextOf(const uint8_t* bytes, const ByteSpan& span) { return TextUpToZero(bytes + span.At, span.Size); }

}  // namespace

// The number in the name restarts for the quick slots: sequence 7 gives "/save07.dat" and 107
// gives "/Qsave07.dat".
std::string SlotFilePath(const std::string& folder, int32_t sequence) {
    char name[32];
    if (sequence < kNumberedSlots) std::snprintf(name, sizeof name, "/save%02d.dat", int(sequence));
    else std::snprintf(name, sizeof name, "/Qsave%02d.dat", int(sequence - kNumberedSlots));
    return folder + name;
}

// On failure seconds is left as it was, so a caller must not use it then.
bool FileTime(const std::string& path, int64_t& seconds) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    seconds = int64_t(st.st_mtime);
    return true;
}

SlotSummary ReadSlotFile(const std::string& file, int32_t version) {
    SlotSummary s;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(file.data());
    // The version is checked before the layout, so a save of another version is reported as such
    // and not as damaged. A file under four bytes has no version to compare and goes on to the
    // checks below.
    if (file.size() >= 4 && LoadInt(bytes) != version) {
        s.State = SlotOtherVersion;
        s.Date = kOtherVersionText;
        return s;
    }
    SaveImageLayout layout;
    const ByteSpan& engine = layout.Blocks[EngineBlock];
    // Damaged is set in advance, so the early returns below need only leave; the valid state is
    // set once the checks have passed.
    s.State = SlotDamaged;
    s.Date = kDamagedSlotText;
    if (!ParseSaveImageLayout(bytes, file.size(), layout) || engine.Size < 4) return s;
    // The engine block begins with the time stamp of the save.
    const int32_t stamp = LoadInt(bytes + engine.At);
    // The sign is tested before the cast to size_t, and the size check above keeps engine.Size - 4
    // from wrapping. With a block of 24 bytes a stamp may take at most 20.
    if (stamp < 0 || stamp > kMaxStampBytes || size_t(stamp) > engine.Size - 4) return s;
    s.State = SlotValid;
    s.Date = TextOf(bytes, {engine.At + 4, size_t(stamp)});
    s.Thumbnail.assign(bytes + layout.Thumbnail.At, bytes + layout.Thumbnail.At + layout.Thumbnail.Size);
    s.Title = TextOf(bytes, layout.Title);
    // A save without message text shows its title followed by a full-width space.
    s.Text = layout.Text.Size == 0 ? s.Title + "　" : TextOf(bytes, layout.Text);
    return s;
}

// Numbered slots are scanned before quick ones against one shared latest time. So quick.Newest is
// set only when a quick save is later than the saves before it, numbered ones included; otherwise
// it stays -1.
void ScanSlotFiles(const std::string& folder, int32_t version, SaveSlotList& regular, SaveSlotList& quick,
                   int32_t& newest) {
    regular.Clear();
    quick.Clear();
    // The starting time is a floor: a save must be later than this to become the newest.
    int64_t latest = LocalTime(1970, 1, 2);
    int64_t carried = latest;
    for (int32_t i = 0; i < kNumberedSlots + kQuickSlots; ++i) {
        SaveSlotList& list = i < kNumberedSlots ? regular : quick;
        const int32_t slot = i < kNumberedSlots ? i : i - kNumberedSlots;
        const std::string path = SlotFilePath(folder, i);
        if (list.Thumbnails.size() <= size_t(slot)) list.Thumbnails.resize(size_t(slot) + 1);
        // Clear leaves the thumbnails alone, so this buffer may still hold the previous scan's
        // picture until it is replaced below, by an empty one if the slot has none.
        std::vector<uint8_t>& thumbnail = list.Thumbnails[size_t(slot)];

        SlotSummary s;
        s.Date = list.EmptySlotText;
        std::string file;
        int64_t time = 0;
        const int got = ReadWholeFile(path, file, kMaxSlotFileBytes);
        // Zero means no file, and a negative result a file that could not be read, which still
        // counts as found.
        if (got != 0) {
            ++list.FoundCount;
            if (got > 0) {
                s = ReadSlotFile(file, version);
            } else {
                s.State = SlotDamaged;  // there, but it cannot be read
                s.Date = kDamagedSlotText;
            }
        }
        // Damaged saves and those of another version get time 0 and are not counted as valid, nor
        // is a save whose time cannot be read.
        if (s.State == SlotValid && FileTime(path, time)) {
            carried = time;
            ++list.ValidCount;
        } else {
            time = 0;
        }
        // A slot without a save carries the previous slot's time and so never wins.
        if (carried > latest) {
            latest = carried;
            newest = i;
            list.Newest = slot;
        }
        thumbnail = std::move(s.Thumbnail);
        list.Dates.push_back(std::move(s.Date));
        list.Paths.push_back(path);
        list.States.push_back(s.State);
        list.SlotNumbers.push_back(slot);
        list.Titles.push_back(std::move(s.Title));
        list.Texts.push_back(std::move(s.Text));
        list.Times.push_back(time);
    }
}

// Only presence and write time count here, not content, so a damaged file can be chosen too. The
// result is a quick slot number; kNumberedSlots must be added to get its sequence number.
int32_t ChooseQuickSaveSlot(const std::string& folder) {
    int32_t candidate = 0;
    int64_t earliest = INT64_MAX;
    for (int32_t n = 0; n < kQuickSlots; ++n) {
        int64_t time;
        if (!FileTime(SlotFilePath(folder, kNumberedSlots + n), time)) return n;
        if (time < earliest) {
            earliest = time;
            candidate = n;
        }
    }
    return candidate;
}

int32_t NewestQuickSave(const SaveSlotList& quick) {
    int32_t best = -1;
    // The best < 0 test lets the first valid slot in even with time 0. With valid times 0, 50, 50
    // the result is 1.
    for (size_t i = 0; i < quick.States.size() && i < quick.Times.size(); ++i)
        if (quick.States[i] == SlotValid && (best < 0 || quick.Times[i] > quick.Times[size_t(best)])) best = int32_t(i);
    return best;
}
