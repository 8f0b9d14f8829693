#include "saves/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

// The rename reaches the disk with the folder's own entry list.
void SyncFolderOf(const std::string& path) {
    size_t cut = path.find_last_of('/');
    std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const uint8_t* bytes, size_t size) {
    const std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes, size) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

int ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // Only a file that is not there counts as none; one that is there but
    // cannot be opened must not be taken for a fresh start.
    if (!file) return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
    out.clear();
    char chunk[4096];
    size_t n;
    bool ok = true;
    while (ok && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        ok = n <= maxBytes - out.size();
        if (ok) out.append(chunk, n);
    }
    ok = ok && !std::ferror(file);
    std::fclose(file);
    return ok ? 1 : -1;
}
