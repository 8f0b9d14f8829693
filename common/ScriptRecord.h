#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// One script line: its bytes, the operand readers' position, its length and
// the scramble key of a message line.
struct ScriptRecord {
    char text[1024];
    int32_t ReadPos;
    int32_t Length;
    int32_t Key;

    ScriptRecord();
    ScriptRecord(const ScriptRecord& other);
    ScriptRecord& operator=(const ScriptRecord& other);
    static ScriptRecord FromText(const char* text);
    void Zero();
};

// One scene: its records with the current line. Positions at or past the end
// yield the fallback record ("<File End>" once a scene is loaded).
class ScriptLineList {
public:
    void SplitRecords(const uint8_t* image, int32_t length);
    ScriptRecord CurrentRecord() const;
    ScriptRecord NextRecord();
    void SeekLine(int32_t n);
    // Makes the record the fallback, with the cursor at the first record.
    void SetCurrent(const ScriptRecord& record);
    void SetFallback(const ScriptRecord& record) { FallbackRecord = record; }
    void Rewind() { LineIndex = 0; }

    int32_t RecordCount() const { return int32_t(records_.size()); }
    const ScriptRecord& RecordAt(int32_t i) const { return records_[size_t(i)]; }
    std::vector<ScriptRecord>& Records() { return records_; }

    int32_t LineIndex = 0;
    ScriptRecord FallbackRecord;

private:
    // The cursor is LineIndex itself: records are only ever reached through it.
    std::vector<ScriptRecord> records_;
};
