#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The engine's own state block of a save image, in file order. Every
// integer is a little-endian int32, every string an int32 length and its
// bytes, every map an int32 count and (key, value) pairs in key order.
using IntPairs = std::vector<std::pair<int32_t, int32_t>>;

struct SavedCallFrame {
    int32_t Scene = -1, Line = -1, RevealPos = 0, OpenBlockCount = 0, LocalCount = 0;
    IntPairs Locals;
};

struct SavedPicture {
    int32_t Number = -1, X = 0, Y = 0, UseCount = 0;
};

struct EngineBlockData {
    std::string TimeStamp;  // "[hh:mm yyyy,mm/dd]"
    int32_t WorkingKey = 0;
    std::string WorkingText;
    std::string FetchedText;
    int32_t WorkingReadPos = 0;
    bool FramesRead = false;  // decoding: the call stack was in the block
    std::vector<SavedCallFrame> Frames;  // oldest first
    int32_t OpenBlockCount = 0;
    IntPairs NormalVariables;
    int32_t LocalCount = 0;
    IntPairs LocalVariables;
    // The script arrays by key, 1 up to the array count minus 1.
    std::vector<std::pair<int32_t, IntPairs>> Arrays;
    int32_t AnimationsRunning = 0;
    int32_t Mode = 0;
    int32_t Scene = 0;
    int32_t ChoiceOpen = 0;
    int32_t LineFinished = 0;
    int32_t LineIndex = 0;
    std::vector<SavedPicture> Pictures;
    int32_t ClickMapFlag = 0;
    int32_t MapNumber = -1, ResultVariable = -1, EnabledOnly = -1;
    std::vector<int32_t> EnabledMarks;  // when EnabledOnly is 1
    bool ChoiceBoxRead = false;
    int32_t ChoiceBox[8] = {-1, -1, 0, 0, -1, 0, -1, -1};  // owner, picture, x, y, layer, visible, extra, pending
    int32_t TextLayout = 0;
    int32_t NumberSlots[10] = {};
};

// What decoding needs of the running game: its number of script arrays and
// the button count of a clickable map (-1 for a number that names none).
struct EngineBlockShape {
    int32_t ArrayCount = 0;
    std::function<int32_t(int32_t map)> ButtonCount;
};

// The script lines hold at most this many bytes.
inline constexpr int32_t kMaxLineBytes = 1024;

std::string EncodeEngineBlock(const EngineBlockData& data);

// Reads the block over data, which holds the running values: a block cut
// short leaves the later fields as they were and a count larger than the
// block takes only the whole records present. False for a damaged block
// that must not be applied: a line text longer than a line, a negative
// count, a map number that names no map of this game.
bool DecodeEngineBlock(const uint8_t* bytes, size_t size, const EngineBlockShape& shape, EngineBlockData& data);

// "[%02d:%02d %d,%02d/%02d]" of the local time: hour, minute, year, month, day.
std::string SaveTimeStamp(int64_t now);
