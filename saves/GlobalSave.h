#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The global save "gsave00.dat": every field of the file in file order, the
// writer and the reader. Little-endian, no alignment; offsets are fixed up to
// 64, every later field follows the one before it.

inline constexpr char kGlobalSaveName[] = "gsave00.dat";

// The settings at offsets 8 to 56.
struct GlobalSaveHead {
    int32_t FullScreen = 0;
    int32_t SoftwareScaling = 0;
    int32_t TextSpeedChoice = 0;  // 32776, 32777, 32779, 32781; 0 none
    int32_t VoiceOn = 1;
    int32_t EffectOn = 1;
    int32_t MusicOn = 1;
    int32_t FontIndex[3] = {-1, -1, -1};
    int32_t SkipUnreadAllowed = 0;
    int32_t ScreenValues[3] = {};  // the screen page's three further values
    bool operator==(const GlobalSaveHead&) const = default;
};

// The settings after the check word.
struct GlobalSaveTail {
    int32_t BgmVolume = 0;
    int32_t VoiceVolume = 0;
    int32_t EffectVolume = 0;
    int32_t LoopSoundVolume = 0;
    int32_t VoiceSkipEnabled = 0;
    int32_t DuckingEnabled = 0;
    int32_t LoopSoundEnabled = 1;
    int32_t MsPerChar = 0;
    int32_t MsPerCharSetting = 0;
    int32_t AutoModeDelay = 125;
    int32_t AutoModeOn = 0;
    int32_t TextOptions[4] = {1, 0, 1, 0};  // smoothed glyphs, drop shadow, outline, darkened cell
    uint8_t Transparency = 0;
    uint32_t TextColour = 0;
    uint32_t ShadowColour = 0;
    uint32_t CustomColours[16][2] = {};  // text-colour picker, shadow-colour picker
    int32_t SkipCutsEffects = 0;
    int32_t EffectsOff = 0;
    int32_t ScreenSecondValue = 0;
    bool operator==(const GlobalSaveTail&) const = default;
};

struct GlobalSaveData {
    int32_t Version = 0;
    int32_t StartupCounter = 0;
    GlobalSaveHead Head;
    // Per scene from scene 0: the marks of lines 1..K (0 not read, 1 read).
    std::vector<std::vector<int8_t>> ReadMarks;
    // Records of scenes that the running game does not have (a file of
    // another build), as they stood in the file; written back after ReadMarks.
    int32_t ExtraMarkCount = 0;
    std::string ExtraMarkBytes;
    // Global variables 0..GV; only the low byte of each is stored.
    std::vector<int32_t> GlobalVariables;
    // Flags 0..F-1 as 0 or 1; a read gives whole bytes of them.
    std::vector<uint8_t> Flags;
    GlobalSaveTail Tail;
};

// The check word over the flags that are set and the start-up counter that
// the file holds. Computed in unsigned arithmetic: any counter and any count
// give a value, without overflow.
int32_t GlobalSaveCheckWord(uint32_t setFlags, int32_t startupCounter);

// The whole file of the data; the check word is computed from it.
std::string EncodeGlobalSave(const GlobalSaveData& data);

enum class GlobalSaveRead {
    Read,           // every field up to the check word was there and it matched
    WrongVersion,   // another SaveVersion, or a file shorter than one
    Unrecognised,   // a field before the tail did not fit, or the check word differs
};

// Settings of the file that no engine part holds yet, kept as they were
// read so that the next write gives them back.
struct KeptGlobalSettings {
    int32_t TextSpeedChoice = 0;
    // The engine's three sound settings; Sound holds the live switches.
    int32_t VoiceOn = 1;
    int32_t EffectOn = 1;
    int32_t MusicOn = 1;
    int32_t InstantDisplay = 0;  // set by the text-speed choice 32779
    int32_t ScreenValues[3] = {};
    int32_t ScreenSecondValue = 0;
    uint8_t Transparency = 0;
    uint32_t CustomColours[16][2] = {};
    // Used when no application object holds them (tests of the engine alone).
    int32_t FullScreen = 0;
    int32_t SoftwareScaling = 0;
    // Read-mark records of scenes beyond the running game's.
    int32_t ExtraMarkCount = 0;
    std::string ExtraMarkBytes;
};

// The shape that the running game gives the file.
struct GlobalSaveLayout {
    int32_t Version = 0;
    int32_t SceneCount = 0;      // read marks of scenes from here on are kept aside
    int32_t GlobalCount = 0;     // GV: variables 0..GV
    int32_t FlagCount = 0;       // F ("BV:")
};

// Reads a file into data, which holds the defaults: fields that are not in
// the file keep them. StartupCounter becomes the stored value plus one (it
// stops at the largest int). Read marks of scenes at or beyond the layout's
// scene count go to the extra records. Every count from the file is bounded
// by the bytes that are left.
GlobalSaveRead DecodeGlobalSave(const std::string& file, const GlobalSaveLayout& layout, GlobalSaveData& data);
