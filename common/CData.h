#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteBuffer.h"

// Serialisable base of every engine part whose state goes into a save.
// SaveState writes the fields into the own buffer in a fixed order; LoadState
// reads them back in the same order. A block shorter than the reader expects
// leaves the missing fields at their old values.
class CData {
public:
    CData() : buffer_(ByteBuffer::StepState) {}
    virtual ~CData() { buffer_.Release(); }
    CData(const CData&) = delete;
    CData& operator=(const CData&) = delete;

    virtual void SaveState() = 0;
    virtual void LoadState() = 0;

    ByteBuffer& Buffer() { return buffer_; }
    const ByteBuffer& Buffer() const { return buffer_; }
    int32_t WriteTotal() const { return writeTotal_; }
    int32_t ReadCursor() const { return readCursor_; }

    // Puts a saved block into the buffer for the next LoadState.
    void SetBlock(const uint8_t* bytes, int32_t n);

protected:
    // Write pattern.
    void BeginWrite();
    void WriteInt(int32_t value);
    void WriteBytes(const void* bytes, int32_t n);
    void WriteText(const std::string& text);
    void WriteIntList(const std::vector<int32_t>& values);

    // Read pattern: each read is guarded, the cursor always advances.
    void BeginRead() { readCursor_ = 0; }
    void ReadInt(int32_t& field);
    void ReadText(std::string& text);
    void ReadIntList(std::vector<int32_t>& values);

private:
    ByteBuffer buffer_;
    int32_t writeTotal_ = 0;
    int32_t readCursor_ = 0;
};
