#pragma once
#include <cstdint>

#include "archives/TableRecords.h"
#include "compositor/RectList.h"

// The in-memory form of one entry table ('d'): the table as the loader reads
// it, its hit rectangles as a RectList and two values nothing changes. A copy
// takes everything but the RectList, which starts empty.
class EntryRecord : public EntryTable {
public:
    EntryRecord() { Clear(); }
    EntryRecord(const EntryRecord& other) : EntryTable(other) { CopyConstants(other); }
    EntryRecord& operator=(const EntryRecord& other) {
        if (this != &other) {
            static_cast<EntryTable&>(*this) = other;
            CopyConstants(other);
        }
        return *this;
    }

    // Empties the layouts, the base pictures and positions and the
    // all-pictures list (and the loader's own rectangle list); the first
    // header value, the caller value and the entry number become -1. The
    // other header values and the RectList stay.
    void Clear() {
        Layouts.clear();
        BasePictures.clear();
        BasePositions.clear();
        AllPictures.clear();
        Rects.clear();
        rectsTaken_ = 0;
        Header[0] = -1;
        CallerValue = -1;
        DefinitionNumber = -1;
        Fixed[0] = 9999;
        Fixed[1] = 1;
    }

    // The rectangles read since the last call go into the RectList.
    void TakeRects() {
        for (size_t i = rectsTaken_; i < Rects.size(); ++i)
            HitRects.Add({Rects[i].left, Rects[i].top, Rects[i].right, Rects[i].bottom});
        rectsTaken_ = Rects.size();
    }

    RectList HitRects;
    int32_t Fixed[2] = {9999, 1};

private:
    void CopyConstants(const EntryRecord& other) {
        Fixed[0] = other.Fixed[0];
        Fixed[1] = other.Fixed[1];
        HitRects = RectList();
        rectsTaken_ = Rects.size();
    }
    size_t rectsTaken_ = 0;
};
