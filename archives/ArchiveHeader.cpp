/*
 * Turns the two 8-byte numbers of an archive header into integers.
 */
#include "archives/ArchiveHeader.h"

int64_t HeaderNumber(const uint8_t* digits) {
    int64_t value = 0;
    int64_t scale = 10000000;
    for (int k = 0; k < 8; ++k, scale /= 10) {
        if (digits[k] == 0xFF) continue;
        // At k = 6 the byte 0x7A gives 5 x 10 = 50; bytes 0x80 to 0xFE give negative digits.
        value += int64_t(int8_t(digits[k] ^ 0x7F)) * scale;
    }
    return value;
}

bool ArchiveHeader::Parse(const uint8_t* data, size_t size, ArchiveHeader& out) {
    if (size < Size) return false;
    out.Unpacked = HeaderNumber(data);
    out.Packed = HeaderNumber(data + 8);
    return true;
}
