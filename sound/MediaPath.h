#pragma once
#include <string>
#include <vector>

// Music files and movies are named by the archives and opened only inside
// the program's folder.
namespace media {

// The full path of each name (Shift-JIS, as the archives hold it) below
// folder, in list order; "" for a name that is refused: one with a ".."
// part, a leading slash or backslash, a drive letter or any other colon.
// Backslashes become slashes.
std::vector<std::string> BuildPathList(const std::vector<std::string>& names, const std::string& folder);

// The real location of path when it exists and lies below folder once every
// symbolic link is resolved; "" otherwise.
std::string ResolveInside(const std::string& folder, const std::string& path);

}  // namespace media
