/*
 * Gives bounded reads of one archive file that stays open and locked between Open and Close;
 * ReadFile runs the whole cycle on a local object whose destructor closes it.
 */
#include "archives/ArchiveFile.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <limits>

bool ArchiveFile::Open(const std::string& path) {
    Close();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    struct stat st {};
    // The size is taken only once the lock is held, and a directory or device fails the
    // regular-file test.
    if (::flock(fileno(f), LOCK_EX | LOCK_NB) != 0 || ::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return false;
    }
    file_ = f;
    size_ = uint64_t(st.st_size);
    return true;
}

void ArchiveFile::Close() {
    if (file_) std::fclose(file_);  // closing drops the lock
    file_ = nullptr;
    size_ = 0;
}

bool ArchiveFile::ReadAt(uint64_t offset, size_t n, uint8_t* dest) {
    // Testing offset first keeps size_ - offset from wrapping below zero.
    if (!file_ || offset > size_ || n > size_ - offset) return false;
    if (offset > uint64_t(std::numeric_limits<off_t>::max())) return false;
    if (::fseeko(file_, off_t(offset), SEEK_SET) != 0) return false;
    return n == 0 || std::fread(dest, 1, n, file_) == n;
}

bool ArchiveFile::ReadWhole(std::vector<uint8_t>& out) {
    out.resize(size_t(size_));
    return ReadAt(0, out.size(), out.data());
}

bool ArchiveFile::ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    ArchiveFile file;
    return file.Open(path) && file.ReadWhole(out);
}
