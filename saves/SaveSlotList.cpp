/*
 * Turns a style record into the look of a save list and empties the list's per-slot results before
 * a new scan. The style's numbers are stored as byte pairs after a separator, and missing bytes
 * count as zero.
 */
#include "saves/SaveSlotList.h"

#include <cstring>

// FoundCount, ValidCount and Newest describe the same scan as the vectors, so they are reset
// together.
void SaveSlotList::Clear() {
    Dates.clear();
    Paths.clear();
    States.clear();
    SlotNumbers.clear();
    Titles.clear();
    Texts.clear();
    Times.clear();
    FoundCount = ValidCount = 0;
    Newest = -1;
}

namespace {

// A byte of the record after the separator; past the record's end 0xFF.
uint8_t StyleByte(const std::string& record, size_t at) { return at < record.size() ? uint8_t(record[at]) : 0xFF; }

// One two-byte number of the style: high x 254 + low, a byte 0xFF counting 0.
int32_t StyleNumber(uint8_t high, uint8_t low, bool signedHigh) {
    // The high byte 0xFF is tested before the sign is applied, so it gives 0 and not -1. With
    // signedHigh, 0xFE and 3 give -2 * 254 + 3 = -505.
    int32_t h = high == 0xFF ? 0 : signedHigh ? int32_t(int8_t(high)) : int32_t(high);
    int32_t l = low == 0xFF ? 0 : int32_t(low);
    return h * 254 + l;
}

}  // namespace

void SaveSlotList::ReadStyle(const std::string& record) {
    const size_t p = record.find('\xC9');
    EmptySlotText = record.substr(0, p);
    // Without a separator, at is the record's size, so the reads below all give 0xFF and the
    // picture and colours become 0.
    const size_t at = p == std::string::npos ? record.size() : p + 1;
    BackgroundPicture = StyleNumber(StyleByte(record, at), StyleByte(record, at + 1), true);
    for (int c = 0; c < 5; ++c) {
        uint32_t colour = 0;
        for (int component = 0; component < 3; ++component) {
            // Two bytes of picture number come first, then six per colour: colour 1, component 2
            // starts at at + 2 + 6 + 4 = at + 12.
            const size_t b = at + 2 + size_t(c) * 6 + size_t(component) * 2;
            const uint32_t v = uint32_t(StyleNumber(StyleByte(record, b), StyleByte(record, b + 1), false)) & 0xFF;
            colour |= v << (8 * component);
        }
        Colours[c] = colour;
    }
    Thumbnails.resize(Thumbnails.size() + size_t(kNumberedSlots));
}
