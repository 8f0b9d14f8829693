#pragma once
#include <cstdint>
#include <cstdio>

// A growable byte array that grows by whole steps of its own size (not by
// doubling). The step is also the capacity the buffer returns to on Release.
class ByteBuffer {
public:
    static constexpr int32_t StepState = 1024;    // CData buffers
    static constexpr int32_t StepSmall = 64;      // small int lists
    static constexpr int32_t StepGlobal = 256;    // global save, map definitions
    static constexpr int32_t StepSaveImage = 60000;

    explicit ByteBuffer(int32_t step = StepState) : step_(step) {}
    ~ByteBuffer();
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;

    // Grows the capacity by whole steps until n more bytes fit.
    void Reserve(int32_t n);
    // Frees the data; size 0 and capacity back to the step.
    void Release();
    // Frees the data; data null, capacity 0, size 0.
    void Free();
    // Makes the capacity exactly n bytes; the size is kept.
    void Allocate(int32_t n);
    // Zero-fills the whole capacity; size 0.
    void Clear();
    // Copies n bytes at offset into dest; 0 (and nothing copied) when short.
    int ReadAt(void* dest, int32_t offset, int32_t n) const;
    // Appends the rest of an open file, byte by byte.
    void AppendFile(std::FILE* file);

    void Append(const void* bytes, int32_t n);
    void AppendInt(int32_t value);
    void AppendText(const char* bytes, int32_t n);  // int32 count, then bytes

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    int32_t capacity() const { return capacity_; }
    int32_t size() const { return size_; }
    int32_t step() const { return step_; }
    void set_size(int32_t n) { size_ = n; }

private:
    uint8_t* data_ = nullptr;
    int32_t capacity_ = 0;
    int32_t size_ = 0;
    int32_t step_;
};
