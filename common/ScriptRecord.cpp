#include "common/ScriptRecord.h"

#include <cstring>

ScriptRecord::ScriptRecord() { Zero(); }

ScriptRecord::ScriptRecord(const ScriptRecord& other) {
    Zero();
    *this = other;
}

ScriptRecord& ScriptRecord::operator=(const ScriptRecord& other) {
    std::memcpy(text, other.text, sizeof text);
    ReadPos = other.ReadPos;
    Length = other.Length;
    Key = other.Key;
    return *this;
}

void ScriptRecord::Zero() {
    std::memset(text, 0, sizeof text);
    ReadPos = 0;
    Length = 0;
    Key = 0;
}

ScriptRecord ScriptRecord::FromText(const char* source) {
    ScriptRecord r;
    size_t n = std::strlen(source);
    if (n > sizeof r.text - 1) n = sizeof r.text - 1;
    std::memcpy(r.text, source, n);
    r.Length = int32_t(n);
    return r;
}

static int32_t ReadInt32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void ScriptLineList::SplitRecords(const uint8_t* image, int32_t length) {
    records_.clear();
    int64_t position = 0;
    // A record whose header or body runs past the image ends the split: the
    // image is damaged there and nothing after it can be framed.
    while (position + 4 <= length) {
        ScriptRecord record;
        int32_t L = ReadInt32(image + position);
        position += 4;
        record.Length = L;
        // A body is a message line only when it has room for its key and
        // the three bytes after it; a shorter 'S' body is copied whole.
        if (L >= 5 && position < length && image[position] == 'S') {
            if (position + L > length) break;
            record.Key = image[position + 1];
            L -= 4;
            record.Length = L;
            position += 5;
            // A message body holds at most 1028 bytes; longer text is cut.
            int32_t keep = L <= int32_t(sizeof record.text) ? L : int32_t(sizeof record.text);
            record.text[0] = 'S';
            if (keep > 1) std::memcpy(record.text + 1, image + position, size_t(keep - 1));
            position += L - 1;
            record.Length = keep;
        } else if (L > 0) {
            if (position + L > length) break;
            int32_t keep = L <= int32_t(sizeof record.text) ? L : int32_t(sizeof record.text);
            std::memcpy(record.text, image + position, size_t(keep));
            position += L;
            record.Length = keep;
        }
        if (L < 0) {
            // An empty record keeps the line numbering; the next header follows.
            record.Length = 0;
            records_.push_back(record);
        } else if (L > 0) {
            records_.push_back(record);
        }
    }
}

ScriptRecord ScriptLineList::CurrentRecord() const {
    if (LineIndex >= 0 && LineIndex < RecordCount()) return records_[size_t(LineIndex)];
    return FallbackRecord;
}

ScriptRecord ScriptLineList::NextRecord() {
    if (LineIndex < RecordCount()) ++LineIndex;
    return CurrentRecord();
}

void ScriptLineList::SeekLine(int32_t n) {
    if (n > RecordCount() || n < LineIndex) return;
    LineIndex = n;
}

void ScriptLineList::SetCurrent(const ScriptRecord& record) {
    FallbackRecord = record;
    LineIndex = 0;
}
