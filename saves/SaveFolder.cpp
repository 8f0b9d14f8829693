/*
 * Derives the save folder by comparing path text alone, creates it level by level and joins file
 * names to it; only CreateDirectoryPath touches the disk.
 */
#include "saves/SaveFolder.h"

#include <sys/stat.h>

namespace {

// The rest of path after prefix when prefix names whole leading levels of
// it; false otherwise.
bool StripLeadingFolder(const std::string& path, const std::string& prefix, std::string& rest) {
    if (prefix.empty() || path.compare(0, prefix.size(), prefix) != 0) return false;
    if (path.size() > prefix.size() && path[prefix.size()] != '/' && prefix.back() != '/') return false;
    rest = path.substr(prefix.size());
    return true;
}

}  // namespace

std::string SaveFolderFor(const std::string& moduleDir, const std::vector<std::string>& programFiles,
                          const std::string& appData) {
    // Without an application-data folder the saves stay beside the program.
    if (appData.empty()) return moduleDir;
    for (const std::string& folder : programFiles) {
        std::string rest;
        if (!StripLeadingFolder(moduleDir, folder, rest)) continue;
        // A folder given with its trailing slash takes the separator away: "/opt/" off "/opt/game"
        // leaves "game", which needs the slash back before joining.
        if (!rest.empty() && rest.front() != '/') rest.insert(rest.begin(), '/');
        return appData + rest;
    }
    return moduleDir;
}

int CreateDirectoryPath(const std::string& path) {
    int created = 0;
    std::string prefix;
    for (char c : path) {
        // Results of earlier levels are overwritten, so an existing parent does no harm. "/a/b"
        // makes "/a" here and "/a/b" after the loop; "/a/b/" makes both here.
        if (c == '/' && !prefix.empty()) created = ::mkdir(prefix.c_str(), 0777) == 0;
        prefix += c;
    }
    if (!path.empty() && path.back() != '/') created = ::mkdir(path.c_str(), 0777) == 0;
    return created;
}

std::string SaveFilePath(const std::string& saveFolder, const char* name) { return saveFolder + "/" + name; }
