#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a slot file holds for the save list.
enum SlotState : int32_t {
    SlotDamaged = -2,       // a file of this version whose framing is cut or damaged
    SlotOtherVersion = -1,  // a save of another version
    SlotEmpty = 0,          // no file
    SlotValid = 1,          // a save of this version
};

inline constexpr int32_t kNumberedSlots = 100;
inline constexpr int32_t kQuickSlots = 50;
inline constexpr char kOtherVersionText[] = "バージョンの異なるセーブデータ";
inline constexpr char kDamagedSlotText[] = "破損したセーブデータ";

// One list of the save/load dialog: the style of its rows and, per slot in
// slot order, what the last scan found.
struct SaveSlotList {
    // ---- style (the save-list style record) ----
    std::string EmptySlotText;
    int32_t BackgroundPicture = 0;  // 0 none
    // Blank thumbnail box, text, the "New" mark, row background, highlighted
    // row; red in the low byte.
    uint32_t Colours[5] = {};

    // ---- per slot ----
    std::vector<std::string> Dates;
    std::vector<std::string> Paths;
    std::vector<int32_t> States;  // SlotState
    std::vector<int32_t> SlotNumbers;
    std::vector<std::string> Titles;
    std::vector<std::vector<uint8_t>> Thumbnails;  // by slot number
    std::vector<std::string> Texts;
    std::vector<int64_t> Times;  // last-write time in whole seconds; 0 without a save
    int32_t FoundCount = 0;
    int32_t ValidCount = 0;
    int32_t Newest = -1;

    // Empties the per-slot lists (the style and the thumbnail buffers stay).
    void Clear();
    // The style record: the empty-slot text up to the first 0xC9 byte, then
    // the picture number and five colours; bytes past the record's end read
    // as 0xFF, and a record without 0xC9 is all empty-slot text.
    void ReadStyle(const std::string& record);
};
