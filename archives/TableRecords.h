#pragma once
#include <cstdint>
#include <map>
#include <vector>

// Plain records that the table loaders fill; the engine parts that use the
// tables take them over.

struct TablePoint {
    int32_t x = 0, y = 0;
    bool operator==(const TablePoint&) const = default;
};

struct TableRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TableRect&) const = default;
};

// One record of an entry table ('d').
struct LayoutRecord {
    std::vector<int32_t> Pictures1, Pictures2, Pictures3;
    std::vector<TablePoint> Positions1, Positions2, Positions3;
    std::vector<TableRect> Rects;
    int32_t Value = 0;
    int32_t Spare = 0;

    void Clear() { *this = LayoutRecord(); }
    bool operator==(const LayoutRecord&) const = default;
};

// One entry table ('d'): the fields an entry record takes over.
struct EntryTable {
    int32_t DefinitionNumber = 0;
    int32_t CallerValue = 0;
    std::vector<int32_t> BasePictures;
    std::vector<TablePoint> BasePositions;
    std::vector<int32_t> AllPictures;
    int32_t Header[3] = {0, 0, 0};  // V0 (a picture), V1, V2
    std::vector<LayoutRecord> Layouts;
    std::vector<TableRect> Rects;   // every hit rectangle, in order
    TableRect Bounds;               // their bounding rectangle
};

// One display-object table ('f'); the loader appends to the lists, so an
// object whose cel list starts with its "none" cel keeps it first.
struct DisplayObjectTable {
    int32_t Id = 0;
    std::vector<int32_t> Cels;
    std::map<int32_t, int32_t> PictureUseCounts;
    std::vector<int32_t> AnimatedCels;
    std::map<int32_t, TablePoint> StatePositions;
    std::map<int32_t, int32_t> StateLayers;
    std::map<int32_t, int32_t> StateBlends;
};

// One command of an animation definition.
struct AnimationDataFrame {
    int32_t Type = -1;
    int32_t Picture = -1;  // a jump distance for some types
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Count = -1;    // a duration for some types
    int32_t Lower = -1;
    int32_t Upper = -1;
    int32_t Drawn = 0;     // run-time only, not in the archive

    AnimationDataFrame& Assign(const AnimationDataFrame& other) { return *this = other; }
    bool operator==(const AnimationDataFrame&) const = default;
};

// One animation definition ('p').
struct AnimationTable {
    int32_t First = 0;
    int32_t Picture = 0;
    int32_t GroupCount = 0;
    std::vector<std::vector<AnimationDataFrame>> Groups;
    int32_t Fallback[2] = {0, 0};  // shown while coming on and when leaving
};

// One script table ('q'): K values per row, M rows.
struct NumberTable {
    int32_t K = 0;
    int32_t M = 0;
    std::vector<std::vector<int32_t>> Rows;
};

// One (type, value) pair of the special list screen ('v').
struct SpecialPair {
    int32_t Type = 0;
    int32_t Value = 0;
    bool operator==(const SpecialPair&) const = default;
};

using ScriptArrayMap = std::map<int32_t, std::map<int32_t, int32_t>>;
