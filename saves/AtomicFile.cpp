#include "saves/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

std::atomic<int> injectedFault{int(AtomicWriteStep::None)};

// True (and the fault used up) when the test asked this step to fail.
bool Faulted(AtomicWriteStep step) {
    int expected = int(step);
    return injectedFault.compare_exchange_strong(expected, int(AtomicWriteStep::None));
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
    if (Faulted(AtomicWriteStep::Write)) return false;
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
}

// The rename reaches the disk with the folder's own entry list.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void InjectAtomicWriteFault(AtomicWriteStep step) { injectedFault = int(step); }

bool WriteFileAtomically(const std::string& path, const uint8_t* bytes, size_t size) {
    // mkstemp creates the file with O_CREAT | O_EXCL under a fresh name.
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = Faulted(AtomicWriteStep::Create) ? -1 : ::mkstemp(name.data());
    if (fd < 0) return false;
    const std::string temporary(name.data());
    ::fchmod(fd, 0644);
    bool ok = WriteAll(fd, bytes, size);
    ok = ok && !Faulted(AtomicWriteStep::Sync) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && !Faulted(AtomicWriteStep::Rename) && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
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
