#pragma once
#include <cstddef>
#include <cstdint>

// The 16 bytes at the start of every index file and of the system file: the
// unpacked size N1 and the packed size N2, each as 8 digit bytes.
struct ArchiveHeader {
    static constexpr size_t Size = 16;
    int64_t Unpacked = 0;  // N1
    int64_t Packed = 0;    // N2

    // Reads the header at the start of data; false when data is shorter.
    static bool Parse(const uint8_t* data, size_t size, ArchiveHeader& out);
};

// One number of 8 digit bytes, most significant first. A byte holds its digit
// XOR 0x7F taken as a signed byte; 0xFF holds no digit and adds nothing.
int64_t HeaderNumber(const uint8_t* digits);
