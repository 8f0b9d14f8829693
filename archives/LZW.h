#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "archives/PictureCache.h"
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

    // ---- pictures (archives/LZWPictures.cpp) ----
    // 1 when picture n was read now, 0 when it was cached (it moves to x, y
    // and gains a use) or cannot be loaded.
    int LoadPicture(int n, int x, int y);
    // The cached picture n or null; looking up creates an empty slot.
    PicturePtr GetPicture(int n);
    void SetPicture(int n, PicturePtr picture);
    // Drops picture n from the cache at once; its holders keep it.
    void ReleasePicture(int n);
    PictureCache& Pictures() { return pictures_; }

private:
    // Reads picture entry n (the last matching override wins); false when
    // there is nothing to read.
    bool ReadPictureEntry(int n, std::vector<uint8_t>& bytes);
    PictureCache pictures_;
    // ---- end of pictures ----

    SystemDefinitions definitions_;
    std::string caption_;
    ScriptLineList scene_;
};
