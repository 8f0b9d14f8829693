/*
 * Manages a malloc'd block through a capacity, a used size and a growth step. Appending reserves
 * room first, then copies behind the used bytes and advances the size. Capacity may be non-zero
 * while the block is null, the state Release leaves, and Reserve then allocates on the next use.
 */
#include "common/ByteBuffer.h"

#include <cstdlib>
#include <cstring>
#include <utility>

ByteBuffer::~ByteBuffer() { std::free(data_); }

// The source keeps its step, so it ends up empty but can still grow.
ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      size_(std::exchange(other.size_, 0)),
      step_(other.step_) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        size_ = std::exchange(other.size_, 0);
        step_ = other.step_;
    }
    return *this;
}

void ByteBuffer::Reserve(int32_t n) {
    if (n < 0) return;
    int64_t wanted = int64_t(size_) + n;
    if (capacity_ >= wanted) {
        // After Release the capacity already suffices but has no memory behind it.
        if (!data_ && capacity_ > 0) data_ = static_cast<uint8_t*>(std::malloc(capacity_));
        return;
    }
    // With step 1024, 1000 bytes used and 100 more wanted, the capacity goes from 1024 to 2048.
    int64_t cap = capacity_;
    while (cap < wanted) cap += step_;
    data_ = static_cast<uint8_t*>(std::realloc(data_, size_t(cap)));
    capacity_ = int32_t(cap);
}

void ByteBuffer::Release() {
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = step_;
}

void ByteBuffer::Free() {
    std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
    size_ = 0;
}

void ByteBuffer::Allocate(int32_t n) {
    if (n < 0) return;
    // A realloc to zero bytes may free the block and return null, so one byte is the minimum.
    data_ = static_cast<uint8_t*>(std::realloc(data_, size_t(n > 0 ? n : 1)));
    capacity_ = n;
    if (size_ > n) size_ = n;
}

void ByteBuffer::Clear() {
    if (data_ && capacity_ > 0) std::memset(data_, 0, size_t(capacity_));
    size_ = 0;
}

int ByteBuffer::ReadAt(void* dest, int32_t offset, int32_t n) const {
    // An empty buffer yields 0 even for n = 0; the 64-bit sum keeps a large offset from wrapping.
    if (size_ == 0 || offset < 0 || n < 0 || int64_t(size_) < int64_t(offset) + n) return 0;
    if (n > 0) std::memcpy(dest, data_ + offset, size_t(n));
    return 1;
}

void ByteBuffer::AppendFile(std::FILE* file) {
    // An int keeps EOF distinct from the byte 0xFF.
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        uint8_t b = uint8_t(c);
        Append(&b, 1);
    }
}

void ByteBuffer::Append(const void* bytes, int32_t n) {
    if (n <= 0) return;
    Reserve(n);
    std::memcpy(data_ + size_, bytes, size_t(n));
    size_ += n;
}

void ByteBuffer::AppendInt(int32_t value) {
    // Lowest byte first: 258 is stored as 2, 1, 0, 0.
    uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    Append(b, 4);
}

void ByteBuffer::AppendText(const char* bytes, int32_t n) {
    AppendInt(n);
    Append(bytes, n);
}
