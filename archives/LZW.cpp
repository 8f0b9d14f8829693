#include "archives/LZW.h"

#include <cstdio>

#include "common/ScriptException.h"

LZW::LZW() = default;
LZW::~LZW() = default;

void LZW::OpenAndLoadStartScript(const std::string& moduleDir) {
    std::string path = moduleDir + "/dSy.dat";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw ScriptException("%s開けません", path.c_str());
    std::fclose(f);
    // Reading the index and data archives comes with the archive reader.
    throw ScriptException("開始スクリプトを開けません");
}

int LZW::LoadScript(int) { return 0; }
int LZW::LoadMusicFileNames() { return 0; }
int LZW::LoadMovieFileNames() { return 0; }
int LZW::LoadNestedIntLists() { return 0; }
int LZW::LoadPairList() { return 0; }
int LZW::CategoryCount(char) const { return 0; }
