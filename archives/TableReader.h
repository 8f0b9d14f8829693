#pragma once
#include <cstddef>
#include <cstdint>

// Reads the little-endian int32 values of a table entry. A value whose four
// bytes do not lie inside the data keeps the value read before it, and a
// count never runs a loop past the elements that begin inside the data.
class TableReader {
public:
    TableReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The next value, or the value read before when it does not fit.
    int32_t Next() {
        ReadInto(last_);
        return last_;
    }
    // Reads the next value into field only when it fits; true when it did.
    bool ReadInto(int32_t& field) {
        size_t at = pos_;
        pos_ += 4;
        if (at >= size_ || size_ - at < 4) return false;
        field = int32_t(uint32_t(data_[at]) | uint32_t(data_[at + 1]) << 8 | uint32_t(data_[at + 2]) << 16 |
                        uint32_t(data_[at + 3]) << 24);
        last_ = field;
        return true;
    }
    // Whether an element begins inside the data.
    bool More() const { return pos_ < size_; }
    // Loop guard of a counted list: element i of count begins inside the data.
    bool Within(int32_t i, int32_t count) const { return i < count && More(); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    int32_t last_ = 0;
};
