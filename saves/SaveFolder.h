#pragma once
#include <string>
#include <vector>

// The folder that the save files, the quick saves and the global save live
// in, chosen once at start-up from the program's folder.

// The save folder of a program in moduleDir (no trailing slash): when
// moduleDir lies below one of the program-files folders, the same path
// below the application-data folder with that prefix taken off; otherwise
// moduleDir itself. A program-files folder counts only as whole leading
// path levels ("/usr" holds "/usr/games", not "/usrx" nor "/home/usr").
std::string SaveFolderFor(const std::string& moduleDir, const std::vector<std::string>& programFiles,
                          const std::string& appData);

// Creates every directory level of path, from the first; levels that exist
// already are attempted as well. Nonzero when the last level was created,
// 0 when it existed or could not be made.
int CreateDirectoryPath(const std::string& path);

// The path of a file in the save folder ("gsave00.dat" and the like).
std::string SaveFilePath(const std::string& saveFolder, const char* name);
