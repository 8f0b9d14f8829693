/*
 * Cuts three character lists out of system-file record text and answers lookups on them. The
 * lookups search the strings that Parse stored, so before it runs they see empty lists.
 */
#include "textwindow/CharLists.h"

namespace {
std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }
}  // namespace

std::string CharLists::ParseList(std::string_view record, std::string_view key) {
    record = UpToZero(record);
    const size_t at = record.find(key);
    std::string list;
    if (at == std::string_view::npos) return list;
    // Pairs are counted from the end of the key: with "AH:" at offset 0 they start at 3, 5, 7 and
    // so on. An odd last byte is kept alone.
    for (size_t i = at + key.size(); i < record.size(); i += 2) {
        const char first = record[i];
        const char second = i + 1 < record.size() ? record[i + 1] : '\0';
        if (uint8_t(second) == 0xFE) continue;  // the record's own line ends
        list += first;
        if (second != '\0') list += second;
    }
    return list;
}

void CharLists::Parse(std::string_view rec2, std::string_view rec3, std::string_view rec4) {
    BreakListAH = ParseList(rec2, "AH:");
    BreakListAL = ParseList(rec3, "AL:");
    WaitChars = ParseList(rec4, "WC:");
}

bool CharLists::Contains(const std::string& list, uint8_t first, uint8_t second) {
    std::string pair;
    if (first != 0) {
        pair += char(first);
        if (second != 0) pair += char(second);
    }
    return list.find(pair) != std::string::npos;
}

int CharLists::BreakClassOf(uint8_t first, uint8_t second) const {
    if (Contains(BreakListAL, first, second)) return 2;
    if (Contains(BreakListAH, first, second)) return 1;
    return 0;
}

bool CharLists::IsWaitChar(uint8_t first, uint8_t second) const {
    // A zero first byte makes an empty pair, which find reports in any string; the empty() test
    // keeps a missing "WC:" list from matching it.
    return !WaitChars.empty() && Contains(WaitChars, first, second);
}
