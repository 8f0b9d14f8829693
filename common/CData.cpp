/*
 * Packs ints, texts and int lists into one byte buffer and unpacks them through a cursor. Counts
 * precede their contents, but nothing marks a field's type, so reads must follow the order of the
 * writes.
 */
#include "common/CData.h"

void CData::SetBlock(const uint8_t* bytes, int32_t n) {
    buffer_.Clear();
    writeTotal_ = 0;
    readCursor_ = 0;
    buffer_.Append(bytes, n);
}

void CData::BeginWrite() {
    buffer_.Clear();
    writeTotal_ = 0;
    readCursor_ = 0;
}

void CData::WriteInt(int32_t value) {
    buffer_.AppendInt(value);
    writeTotal_ += 4;
}

void CData::WriteBytes(const void* bytes, int32_t n) {
    buffer_.Append(bytes, n);
    // Append ignores counts of zero or less, so the total must not move either.
    writeTotal_ += n > 0 ? n : 0;
}

void CData::WriteText(const std::string& text) {
    WriteInt(int32_t(text.size()));
    WriteBytes(text.data(), int32_t(text.size()));
}

void CData::WriteIntList(const std::vector<int32_t>& values) {
    WriteInt(int32_t(values.size()));
    for (int32_t v : values) WriteInt(v);
}

void CData::ReadInt(int32_t& field) {
    uint8_t b[4];
    // On a short block the field stays as it was, yet the cursor still advances, so later reads
    // fail too.
    if (buffer_.ReadAt(b, readCursor_, 4))
        field = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    readCursor_ += 4;
}

void CData::ReadText(std::string& text) {
    // The -1 survives a failed ReadInt and is then rejected as a negative count.
    int32_t n = -1;
    ReadInt(n);
    // A count that the block cannot hold is a damaged block: keep the text.
    if (n < 0 || int64_t(readCursor_) + n > buffer_.size()) return;
    text.assign(reinterpret_cast<const char*>(buffer_.data()) + readCursor_, size_t(n));
    readCursor_ += n;
}

void CData::ReadIntList(std::vector<int32_t>& values) {
    int32_t n = -1;
    ReadInt(n);
    // Checked before the list is resized: a count of 5 needs 20 more bytes, otherwise the old
    // values stay.
    if (n < 0 || int64_t(readCursor_) + int64_t(n) * 4 > buffer_.size()) return;
    values.assign(size_t(n), 0);
    for (auto& v : values) ReadInt(v);
}
