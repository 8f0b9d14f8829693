#pragma once
#include <cstddef>
#include <cstdint>

// A Base233Number of the masked picture format: a low digit, then bytes up
// to and including the end byte, each count byte adding one to k and any
// other byte being the middle digit; value (233 k + m) x 233 + low, with the
// zero byte standing for 0. False when the data ends before the end byte.
struct Base233Markers {
    uint8_t count = 233;
    uint8_t end = 239;
    uint8_t zero = 251;
};
bool ReadBase233Number(const uint8_t* data, size_t size, size_t& position, const Base233Markers& markers,
                       uint64_t& value);
