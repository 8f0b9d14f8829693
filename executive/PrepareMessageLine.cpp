#include <cstdio>
#include <cstring>
#include <string>

#include "executive/MainExecutive.h"

namespace {
// Two bytes a character. A negative value is written with the full-width minus.
const char kFullWidthDigits[] = "０１２３４５６７８９";
const char kFullWidthMinus[] = "－";
constexpr int32_t kTextSize = int32_t(sizeof(ScriptRecord::text));

// The value in full-width characters; a 12-byte buffer holds every int32.
std::string FullWidth(int32_t value) {
    char digits[12];
    std::snprintf(digits, sizeof digits, "%d", value);
    std::string out;
    for (const char* d = digits; *d; ++d) {
        if (*d == '-') out.append(kFullWidthMinus, 2);
        else out.append(kFullWidthDigits + 2 * (*d - '0'), 2);
    }
    return out;
}

// The record offset of the first slot code ('n' and a digit, plain), passing
// over ruby groups (0xFF 0xFF, r, r pairs, b, b pairs); 0 when there is none.
int32_t FindSlotCode(const std::string& plain) {
    const int32_t length = int32_t(plain.size());
    int32_t i = 1;
    while (i + 1 < length) {
        auto at = [&](int32_t k) { return k < length ? uint8_t(plain[size_t(k)]) : 0; };
        if (at(i) == 0xFF && at(i + 1) == 0xFF) {
            int32_t ruby = at(i + 2);
            int32_t base = at(i + 3 + 2 * ruby);
            i += 4 + 2 * ruby + 2 * base;
            continue;
        }
        if (at(i) == 'n') return i;
        i += 2;
    }
    return 0;
}

// Replaces one slot code; false when the line holds none. The line never
// grows past its record: text that would not fit is cut at a whole pair.
bool ReplaceOneSlot(ScriptRecord& line, const int32_t (&slots)[10]) {
    uint8_t key = uint8_t(line.Key);
    std::string plain(line.text, size_t(line.Length));
    for (size_t i = 1; i < plain.size(); ++i) plain[i] = char(plain[i] ^ key);
    int32_t at = FindSlotCode(plain);
    if (at == 0) return false;
    char digit = plain[size_t(at) + 1];
    int slot = digit >= '0' && digit <= '9' ? digit - '0' : 0;
    std::string grown = plain.substr(0, size_t(at)) + FullWidth(slots[slot]) + plain.substr(size_t(at) + 2);
    if (int32_t(grown.size()) > kTextSize) grown.resize(size_t(kTextSize - 1));
    int32_t delta = int32_t(grown.size()) - line.Length;
    line.Length = int32_t(grown.size());
    line.Key = int32_t(uint32_t(line.Key) + uint32_t(delta));
    uint8_t newKey = uint8_t(line.Key);
    std::memset(line.text, 0, sizeof line.text);
    line.text[0] = grown[0];
    for (size_t i = 1; i < grown.size(); ++i) line.text[i] = char(grown[i] ^ newKey);
    return true;
}
}  // namespace

// Every fetched line passes here before it runs: it moves into the working
// line, a message line gets its number slots written out, and the read marks
// of the scene say whether the line was shown before.
void MainExecutive::PrepareMessageLine() {
    if (FetchedLine.Length == 0) return;
    WorkingLine.Zero();
    WorkingLine = FetchedLine;
    FetchedLine.Zero();
    if (WorkingLine.text[0] == 'S' && WorkingLine.Length > 0 && WorkingLine.Length <= kTextSize)
        while (ReplaceOneSlot(WorkingLine, NumberSlots)) {
        }

    Operands.LineFinished = 0;
    MessageLine = Archives.Scene().LineIndex;
    std::map<int32_t, int8_t>& marks = ReadMarks[CurrentScene];
    int8_t read = marks[MessageLine];
    if (KeySkipActive) {
        if (read == 1 || SkipUnreadAllowed || InputLocked == 1) {
            TextWin.SkipReveal = 1;
        } else if (CtrlSkipHeld == 0) {
            TextWin.SkipReveal = 0;
            StopSkip();
        }
    }
    CurrentLineRead = read;
    NextLineRead = MenuCallActive == 1 ? 0 : read;
    if (InputLocked == 1) CurrentLineRead = 1;
    marks[MessageLine] = MenuCallActive == 1 ? 0 : 1;
}
