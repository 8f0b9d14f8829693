// vorbisfile's view of the ReadBuffer: its capacity is the data's size and
// its size count the read position.
#include <cstdio>
#include <cstring>

#include "common/ByteBuffer.h"
#include "sound/Sound.h"

// The element size is 1 in every call vorbisfile makes. Without a stream
// nothing is read (a count of -1 would tell the decoder it got bytes).
size_t OggMemoryRead(void* buffer, size_t, size_t count, void* stream) {
    auto* b = static_cast<ByteBuffer*>(stream);
    if (!b || !b->data() || b->size() >= b->capacity()) return 0;
    size_t n = std::min(count, size_t(b->capacity() - b->size()));
    std::memcpy(buffer, b->data() + b->size(), n);
    b->set_size(b->size() + int32_t(n));
    return n;
}

// From the end the offset is not added. A position outside the data fails
// and leaves the stream where it was.
int OggMemorySeek(void* stream, int64_t offset, int origin) {
    auto* b = static_cast<ByteBuffer*>(stream);
    if (!b) return -1;
    int64_t position = origin == SEEK_SET   ? offset
                       : origin == SEEK_CUR ? b->size() + offset
                       : origin == SEEK_END ? b->capacity()
                                            : -1;
    if (position < 0 || position > b->capacity()) return -1;
    b->set_size(int32_t(position));
    return 0;
}

// Frees the data; the pointer is cleared so nothing is freed twice.
int OggMemoryClose(void* stream) {
    auto* b = static_cast<ByteBuffer*>(stream);
    if (!b) return -1;
    b->Free();
    return 0;
}

long OggMemoryTell(void* stream) {
    auto* b = static_cast<ByteBuffer*>(stream);
    return b ? long(b->size()) : -1;
}
