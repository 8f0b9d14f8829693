#include "saves/SaveText.h"

#include <algorithm>
#include <cstdint>

#include "saves/SaveImageLayout.h"

namespace {

constexpr uint8_t kLineEnd = 0xFE;

std::string Cut(std::string text) {
    if (text.size() > size_t(kMaxSaveTextBytes)) text.resize(size_t(kMaxSaveTextBytes));
    return text;
}

// A pair holding a line-end byte goes, and the walk moves on by one byte.
void AppendWithoutLineEnds(const std::string& bracketed, std::string& out) {
    const size_t n = bracketed.size();
    for (size_t i = 0; i < n;) {
        const uint8_t a = uint8_t(bracketed[i]);
        if (i + 1 == n) {
            if (a != kLineEnd) out += char(a);
            break;
        }
        const uint8_t b = uint8_t(bracketed[i + 1]);
        if (a == kLineEnd || b == kLineEnd) {
            ++i;
            continue;
        }
        out += char(a);
        out += char(b);
        i += 2;
    }
}

}  // namespace

std::string SaveTextFromPage(const std::string& page) {
    std::string out;
    const size_t n = page.size();
    for (size_t i = 0; i < n && out.size() < size_t(kMaxSaveTextBytes);) {
        const uint8_t a = uint8_t(page[i]);
        const uint8_t b = i + 1 < n ? uint8_t(page[i + 1]) : 0;
        if (a == 0xFF && b == 0xFF) {
            // Marker, ruby count, the ruby pairs, base count; a negative
            // count in a damaged page skips no ruby (the walk must go on).
            const int ruby = i + 2 < n ? int(int8_t(page[i + 2])) : 0;
            i += 4 + 2 * size_t(std::max(ruby, 0));
            continue;
        }
        if (a != 0) {
            out += char(a);
            if (b != 0 && i + 1 < n) out += char(b);
        }
        i += 2;
    }
    return Cut(out);
}

std::string SaveTextFromChoices(const std::vector<std::string>& choiceTexts) {
    std::string out = "《選択肢》";
    for (const std::string& text : choiceTexts) AppendWithoutLineEnds("「" + text + "」", out);
    out += char(kLineEnd);
    out += char(kLineEnd);
    return Cut(out);
}
