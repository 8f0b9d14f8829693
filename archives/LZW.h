#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "archives/SystemDefinitions.h"
#include "common/ScriptRecord.h"

// The archive manager: opens the game's archive files in the program's
// folder and reads entries by category letter and number.
class LZW {
public:
    LZW();
    ~LZW();

    // Opens the archive files in moduleDir and loads scene 0; throws a
    // ScriptException naming the file that cannot be opened.
    void OpenAndLoadStartScript(const std::string& moduleDir);

    // Loaders answer 1 when they read something, 0 otherwise.
    int LoadScript(int id);
    int LoadMusicFileNames();
    int LoadMovieFileNames();
    int LoadNestedIntLists();
    int LoadPairList();
    int CategoryCount(char letter) const;

    SystemDefinitions& Definitions() { return definitions_; }
    const std::string& Caption() const { return caption_; }
    ScriptLineList& Scene() { return scene_; }

    int StartScene = 0;

    // ---- seen flags by picture number, the script's negative variables ----
    std::map<int32_t, int32_t> FlagVariables;

private:
    SystemDefinitions definitions_;
    std::string caption_;
    ScriptLineList scene_;
};
