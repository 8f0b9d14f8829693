#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One archive file, opened read-only and held under a non-blocking exclusive
// lock while it is open, so that a second running copy of the game cannot
// open the same archives.
class ArchiveFile {
public:
    ArchiveFile() = default;
    ~ArchiveFile() { Close(); }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // False when the file cannot be opened or is locked by another opener.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    uint64_t Size() const { return size_; }
    // Whether n bytes at offset lie inside the file: sizes from an index are
    // checked with it before anything is allocated for them.
    bool Holds(uint64_t offset, uint64_t n) const { return offset <= size_ && n <= size_ - offset; }

    // Reads n bytes at offset into dest; false on a failed seek or short read.
    bool ReadAt(uint64_t offset, size_t n, uint8_t* dest);
    // Reads the whole file; false when it cannot be read.
    bool ReadWhole(std::vector<uint8_t>& out);

    // Opens, reads whole and closes: for the index and system files.
    static bool ReadFile(const std::string& path, std::vector<uint8_t>& out);

private:
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
};
