/*
 * Turns file names from an archive into paths below one folder, in two stages. BuildPathList
 * checks only the text of each name; ResolveInside asks the file system where a path really leads,
 * just before it is opened.
 */
#include "sound/MediaPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Text.h"

namespace media {
namespace {

// The name as a relative path with slashes, or "" when it is refused.
std::string SafeRelativeName(const std::string& sjis) {
    // Converted first: a Shift-JIS trail byte may be 0x5C, UTF-8 never has one.
    std::string name = platform::SjisToUtf8(sjis);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos) return {};
    if (name.find('\0') != std::string::npos) return {};
    size_t start = 0;
    // Looks at each part between slashes: "a/../b" gives "a", then ".." and is refused, while
    // "..a" passes.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return {};
        start = end + 1;
    }
    return name;
}

}  // namespace

std::vector<std::string> BuildPathList(const std::vector<std::string>& names, const std::string& folder) {
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& n : names) {
        std::string relative = SafeRelativeName(n);
        // A refused name keeps its place as "", so an index into names also fits the result.
        paths.push_back(relative.empty() ? std::string() : folder + "/" + relative);
    }
    return paths;
}

std::string ResolveInside(const std::string& folder, const std::string& path) {
    if (path.empty() || folder.empty()) return {};
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::canonical(folder, ec);
    if (ec) return {};
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    if (ec || !std::filesystem::is_regular_file(real, ec)) return {};
    // Compared part by part, not as text: with base /game, the path /game2/a.ogg differs at
    // "game2", though its string starts with "/game".
    auto [b, r] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    if (b != base.end() || r == real.end()) return {};
    return real.string();
}

}  // namespace media
