#pragma once
#include <string>

#include "saves/SaveSlotList.h"

// Slot lists as a scan leaves them, built in memory, and the style records
// the packer writes: the empty-slot text, 0xC9, the picture number and the
// five colours, every number as two bytes (high, low) where 0xFF counts 0.
namespace slotlists {

// One component of 1..253 as the record stores it.
inline std::string Component(int v) { return std::string("\xFF") + char(v); }

struct Rgb {
    int r, g, b;
    uint32_t Value() const { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
};

inline std::string StyleRecord(const std::string& emptyText, int picture, const Rgb (&colours)[5]) {
    std::string record = emptyText + "\xC9";
    record += picture == 0 ? std::string("\xFF\xFF") : std::string("\xFF") + char(picture);
    for (const Rgb& c : colours) record += Component(c.r) + Component(c.g) + Component(c.b);
    return record;
}

// A list of count empty slots under the given style.
inline SaveSlotList Empty(int count, const std::string& style = "EMPTY\xC9") {
    SaveSlotList list;
    list.ReadStyle(style);
    for (int i = 0; i < count; ++i) {
        list.Dates.push_back(list.EmptySlotText);
        list.Paths.push_back("slot" + std::to_string(i));
        list.States.push_back(SlotEmpty);
        list.SlotNumbers.push_back(i);
        list.Titles.emplace_back();
        list.Texts.emplace_back();
        list.Times.push_back(0);
    }
    return list;
}

}  // namespace slotlists
