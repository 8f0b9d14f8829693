/*
 * Wraps a record's message bytes in a view and parses ruby groups through it, with At removing the
 * key.
 */
#include "textwindow/MessageCodes.h"

MessageText MessageText::Of(const ScriptRecord& record) {
    MessageText text;
    // The view points into the record and must not outlive it.
    text.bytes = reinterpret_cast<const uint8_t*>(record.text) + 1;
    // The length counts the 'S'; the text buffer bounds what can be read.
    int32_t length = record.Length;
    if (length > int32_t(sizeof record.text)) length = int32_t(sizeof record.text);
    text.n = length > 1 ? length - 1 : 0;
    text.key = uint8_t(record.Key);
    return text;
}

bool ReadRubyGroup(const MessageText& text, int32_t p, RubyGroup& group) {
    if (p < 0 || p + 4 > text.n || text.At(p) != kRubyMarker || text.At(p + 1) != kRubyMarker) return false;
    const int32_t r = text.At(p + 2);
    if (r < 1 || r > kMaxRubyCount) return false;
    // For p = 0 and r = 2 the base count is at 7; b = 3 then gives end = 14.
    const int32_t countAt = p + 3 + 2 * r;
    if (countAt >= text.n) return false;
    const int32_t b = text.At(countAt);
    const int32_t end = countAt + 1 + 2 * b;
    if (b > kMaxRubyCount || end > text.n) return false;
    group = {r, b, p + 3, countAt + 1, end};
    return true;
}
