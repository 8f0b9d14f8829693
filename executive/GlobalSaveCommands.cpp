// The save folder's choice and the global save: what the engine writes into
// "gsave00.dat" and how a file read at start-up goes back into the parts.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "executive/MainExecutive.h"
#include "platform/Text.h"
#include "saves/AtomicFile.h"
#include "saves/SaveFolder.h"

namespace {

// Far beyond any real global save; a longer file is not one.
constexpr size_t kMaxGlobalSaveBytes = size_t(64) << 20;

const char kUnrecognised[] = "グローバルセーブデータを正しく認識できませんでした。";
const char kDeleteAndRestart[] = "\"gsave00.dat\"を削除後、再び起動してください";

// Volumes run from silent to full (0); a character's reveal or auto-mode
// time of a minute is far beyond any setting.
constexpr int32_t kSilentVolume = -10000;
constexpr int32_t kMaxCharacterMs = 60000;

// Returns a reference, so the same expression serves for assignment: the write lands in the linked
// setting when a pointer is present, otherwise in the kept copy.
int32_t& Linked(int32_t* link, int32_t& kept) { return link ? *link : kept; }

}  // namespace

void MainExecutive::ChooseSaveFolder() {
    // The choice depends on where the game is installed. Only a folder other than the game's own
    // has to be created, since the game's own already exists.
    SaveFolder = SaveFolderFor(ModuleDir, platform::ProgramFilesFolders(), platform::AppDataFolder());
    if (SaveFolder != ModuleDir) CreateDirectoryPath(SaveFolder);
}

void MainExecutive::CmdSaveGlobal() { SaveGlobal(); }

void MainExecutive::SaveGlobal() { WriteGlobalSave(); }

// The sizes the save must match come from the loaded script, so this is meaningful only once
// Initialize has set SaveVersion and GV.
GlobalSaveLayout MainExecutive::GlobalSaveShape() {
    return {SaveVersion, Archives.SceneSlotCount(), GV, Archives.Definitions().BV};
}

// Gathers a snapshot by value from the live parts, falling back on KeptSettings for values that no
// part holds. WriteGlobalSave encodes the result, and ReadGlobalSave uses it as the starting
// content for decoding.
GlobalSaveData MainExecutive::CollectGlobalSave() {
    const GlobalSaveLayout shape = GlobalSaveShape();
    const KeptGlobalSettings& kept = KeptSettings;
    GlobalSaveData d;
    d.Version = SaveVersion;
    d.StartupCounter = StartupCounter;

    GlobalSaveHead& h = d.Head;
    h.FullScreen = FullScreenSetting ? *FullScreenSetting : kept.FullScreen;
    h.SoftwareScaling = SoftwareScalingSetting ? *SoftwareScalingSetting : kept.SoftwareScaling;
    h.TextSpeedChoice = kept.TextSpeedChoice;
    h.VoiceOn = kept.VoiceOn;
    h.EffectOn = kept.EffectOn;
    h.MusicOn = kept.MusicOn;
    std::copy(SettingsFontIndex, SettingsFontIndex + 3, h.FontIndex);
    h.SkipUnreadAllowed = SkipUnreadAllowed;
    std::copy(kept.ScreenValues, kept.ScreenValues + 3, h.ScreenValues);

    // Marks of lines 1..K, K the largest line key of the scene.
    for (int32_t scene = 0; scene < shape.SceneCount; ++scene) {
        // The list is added before any check, so a scene without marks still takes an empty place
        // and list positions stay equal to scene numbers.
        std::vector<int8_t>& marks = d.ReadMarks.emplace_back();
        auto it = ReadMarks.find(scene);
        if (it == ReadMarks.end() || it->second.empty()) continue;
        int32_t last = it->second.rbegin()->first;
        if (last <= 0) continue;
        marks.assign(size_t(last), 0);
        for (const auto& [line, mark] : it->second)
            if (line > 0) marks[size_t(line - 1)] = mark;
    }
    d.ExtraMarkCount = kept.ExtraMarkCount;
    d.ExtraMarkBytes = kept.ExtraMarkBytes;

    // The upper bound is inclusive, so a GlobalCount of 10 writes eleven values, 0 to 10. A
    // variable absent from the map is written as 0.
    for (int32_t i = 0; i <= shape.GlobalCount; ++i) {
        auto it = GlobalVariables.find(i);
        d.GlobalVariables.push_back(it == GlobalVariables.end() ? 0 : it->second);
    }
    for (int32_t i = 0; i < shape.FlagCount; ++i) {
        auto it = Archives.FlagVariables.find(i);
        d.Flags.push_back(it != Archives.FlagVariables.end() && it->second != 0);
    }

    GlobalSaveTail& t = d.Tail;
    t.BgmVolume = Audio.BgmVolume;
    t.VoiceVolume = Audio.VoiceVolume;
    t.EffectVolume = Audio.EffectVolume;
    // While the loop sound is lowered, its current volume is only temporary. The kept volume is
    // stored instead, or the lowered level would come back as the player's setting at the next
    // start.
    t.LoopSoundVolume = Audio.LoopSoundLowered ? Audio.KeptLoopSoundVolume : Audio.LoopSoundVolume;
    t.VoiceSkipEnabled = Audio.VoiceSkipEnabled;
    t.DuckingEnabled = Audio.DuckingEnabled;
    t.LoopSoundEnabled = Audio.LoopSoundEnabled;
    t.MsPerChar = TextWin.MsPerChar;
    t.MsPerCharSetting = TextWin.MsPerCharSetting;
    t.AutoModeDelay = TextWin.AutoModeDelay;
    t.AutoModeOn = TextWin.AutoModeOn;
    t.TextOptions[0] = TextWin.SmoothGlyphs;
    t.TextOptions[1] = TextWin.DropShadow;
    t.TextOptions[2] = TextWin.Outline;
    t.TextOptions[3] = TextWin.DarkenCell;
    t.Transparency = kept.Transparency;
    t.TextColour = TextWin.TextColour;
    t.ShadowColour = TextWin.ShadowColour;
    std::copy(&kept.CustomColours[0][0], &kept.CustomColours[0][0] + 32, &t.CustomColours[0][0]);
    t.SkipCutsEffects = SkipCutsEffects;
    t.EffectsOff = EffectsOff;
    t.ScreenSecondValue = kept.ScreenSecondValue;
    return d;
}

void MainExecutive::WriteGlobalSave() {
    // Before the folder is chosen there is nowhere to write.
    if (SaveFolder.empty()) return;
    // CollectGlobalSave takes the fonts from SettingsFontIndex, so the window's current choice
    // must be copied there before the snapshot is made.
    SettingsFontIndex[0] = TextWin.FontIndex0;
    SettingsFontIndex[1] = TextWin.FontIndex1;
    SettingsFontIndex[2] = TextWin.FontIndex2;
    // The bytes are taken now; the file reaches the disk on the writer's
    // thread. A folder that cannot be written keeps the file it has; the
    // player is told once a run, with the path and the reason, rather than
    // losing every setting and read mark silently.
    ReportGlobalSaveFailure();
    // Collecting and encoding both finish on the calling thread before Submit, so the writer
    // receives finished bytes and never reads engine state that the script may be changing.
    GlobalSaveWriter.Submit(SaveFilePath(SaveFolder, kGlobalSaveName), EncodeGlobalSave(CollectGlobalSave()));
}

bool MainExecutive::WriteGlobalSaveFile(const std::string& path, const uint8_t* bytes, size_t size) {
    // Cleared first so that a value left by an earlier call is not reported as the reason. If the
    // failed write sets no error, the reason reads "?".
    errno = 0;
    if (WriteFileAtomically(path, bytes, size)) return true;
    const std::string reason = errno ? std::strerror(errno) : "?";
    std::lock_guard<std::mutex> lock(GlobalSaveFailureLock);
    // Only the first failure is kept; later ones return false without replacing its path and
    // reason. The lock pairs with the one in ReportGlobalSaveFailure, which reads the text from
    // the other side.
    if (GlobalSaveFailure.empty()) GlobalSaveFailure = path + "\n" + reason;
    return false;
}

// Called at the start of each global save, so a failure on the writer's thread is shown at the
// next save after it, not at the moment it happens.
void MainExecutive::ReportGlobalSaveFailure() {
    std::string failure;
    {
        // The text is copied inside this short scope so the lock is free again before the message
        // box opens. Otherwise a failing write would be blocked until the player closed the box.
        std::lock_guard<std::mutex> lock(GlobalSaveFailureLock);
        failure = GlobalSaveFailure;
    }
    if (failure.empty() || GlobalSaveFailureReported) return;
    // Set before the box opens, because a modal box keeps dispatching messages and a save started
    // meanwhile must not open a second one.
    GlobalSaveFailureReported = 1;
    platform::MessageBox(MainWindowHandle, "設定と既読の記録を保存できませんでした。\n" + platform::Utf8ToSjis(failure),
                         Caption, platform::MB_OK | platform::MB_ICONWARNING);
}

// Returns 1 when start-up may go on, which includes having no folder or no file, and 0 when the
// file was refused and the window has been asked to close.
int MainExecutive::ReadGlobalSave() {
    if (SaveFolder.empty()) return 1;
    // A save may still be with the writer's thread, so it is waited for before the same file is
    // read.
    WaitForGlobalSave();
    std::string file;
    int got = ReadWholeFile(SaveFilePath(SaveFolder, kGlobalSaveName), file, kMaxGlobalSaveBytes);
    if (got == 0) return 1;  // no file: every setting keeps its default

    GlobalSaveData data = CollectGlobalSave();
    // A negative read result counts as unrecognised without reaching the decoder. Decoding works
    // on a local copy, so a refused file changes no live setting.
    GlobalSaveRead result = got < 0 ? GlobalSaveRead::Unrecognised : DecodeGlobalSave(file, GlobalSaveShape(), data);
    if (result != GlobalSaveRead::Read) {
        std::string text = kUnrecognised;
        if (result == GlobalSaveRead::WrongVersion) text += std::string("\n") + kDeleteAndRestart;
        platform::MessageBox(MainWindowHandle, text, Caption, platform::MB_OK | platform::MB_ICONWARNING);
        platform::PostMessage(MainWindowHandle, platform::WM_CLOSE, 0, 0);
        return 0;
    }
    ApplyGlobalSaveHead(data);
    // The order matters. This step acts on the KeptSettings the head has just filled, and the tail
    // comes last so its exact times win: a speed choice of 32777 sets 10 ms, then a stored
    // MsPerChar of 25 replaces it.
    ApplyGlobalSettings();
    ApplyGlobalSaveBody(data);
    ApplyGlobalSaveTail(data.Tail);
    return 1;
}

void MainExecutive::ApplyGlobalSaveHead(const GlobalSaveData& data) {
    StartupCounter = data.StartupCounter;
    const GlobalSaveHead& h = data.Head;
    KeptGlobalSettings& kept = KeptSettings;
    Linked(FullScreenSetting, kept.FullScreen) = h.FullScreen;
    Linked(SoftwareScalingSetting, kept.SoftwareScaling) = h.SoftwareScaling;
    kept.TextSpeedChoice = h.TextSpeedChoice;
    kept.VoiceOn = h.VoiceOn;
    kept.EffectOn = h.EffectOn;
    kept.MusicOn = h.MusicOn;
    std::copy(h.FontIndex, h.FontIndex + 3, SettingsFontIndex);
    // The message window draws with the stored fonts from its first page.
    if (h.FontIndex[0] != TextWin.FontIndex0 || h.FontIndex[1] != TextWin.FontIndex1 ||
        h.FontIndex[2] != TextWin.FontIndex2) {
        // Glyphs cached from the old fonts would still be drawn, so the caches are emptied along
        // with the change and the fonts are made again. Unchanged fonts skip this work.
        TextWin.FontIndex0 = h.FontIndex[0];
        TextWin.FontIndex1 = h.FontIndex[1];
        TextWin.FontIndex2 = h.FontIndex[2];
        TextWin.ClearGlyphCaches();
        TextWin.CreateFonts(MainWindowHandle);
    }
    SkipUnreadAllowed = h.SkipUnreadAllowed;
    std::copy(h.ScreenValues, h.ScreenValues + 3, kept.ScreenValues);
}

void MainExecutive::ApplyGlobalSaveBody(const GlobalSaveData& data) {
    for (size_t scene = 0; scene < data.ReadMarks.size(); ++scene) {
        std::map<int32_t, int8_t>& marks = ReadMarks[int32_t(scene)];
        marks.clear();
        const std::vector<int8_t>& stored = data.ReadMarks[scene];
        for (size_t line = 0; line < stored.size(); ++line) marks[int32_t(line + 1)] = stored[line];
    }
    KeptSettings.ExtraMarkCount = data.ExtraMarkCount;
    KeptSettings.ExtraMarkBytes = data.ExtraMarkBytes;
    for (size_t i = 0; i < data.GlobalVariables.size(); ++i) GlobalVariables[int32_t(i)] = data.GlobalVariables[i];
    for (size_t i = 0; i < data.Flags.size(); ++i) Archives.FlagVariables[int32_t(i)] = data.Flags[i];
}

// The file is outside input: volumes and times are held to their ranges so
// that no later sum or product with them can overflow.
void MainExecutive::ApplyGlobalSaveTail(const GlobalSaveTail& t) {
    // Out-of-range values move to the nearest end: a volume of 500 becomes 0 and -20000 becomes
    // -10000, while a time of -5 becomes 0 and 90000 becomes 60000.
    auto volume = [](int32_t v) { return std::clamp(v, kSilentVolume, 0); };
    auto ms = [](int32_t v) { return std::clamp(v, 0, kMaxCharacterMs); };
    Audio.BgmVolume = volume(t.BgmVolume);
    Audio.VoiceVolume = volume(t.VoiceVolume);
    Audio.EffectVolume = volume(t.EffectVolume);
    Audio.LoopSoundVolume = volume(t.LoopSoundVolume);
    Audio.VoiceSkipEnabled = t.VoiceSkipEnabled;
    Audio.DuckingEnabled = t.DuckingEnabled;
    Audio.LoopSoundEnabled = t.LoopSoundEnabled;
    // Called after the volumes and the ducking switch are in place, so that it works from the
    // loaded values.
    Audio.UpdateDuckedVolume();
    Movie.SetVolume(Audio.BgmVolume);
    TextWin.MsPerChar = ms(t.MsPerChar);
    TextWin.MsPerCharSetting = ms(t.MsPerCharSetting);
    TextWin.AutoModeDelay = ms(t.AutoModeDelay);
    TextWin.AutoModeOn = t.AutoModeOn;
    // The engine and the message window each hold an auto-mode flag, and both must be given the
    // stored value.
    AutoMode = t.AutoModeOn;
    TextWin.SmoothGlyphs = t.TextOptions[0];
    TextWin.DropShadow = t.TextOptions[1];
    TextWin.Outline = t.TextOptions[2];
    TextWin.DarkenCell = t.TextOptions[3];
    KeptSettings.Transparency = t.Transparency;
    TextWin.SetFrameMapAlpha(t.Transparency);
    if (t.TextColour != TextWin.TextColour || t.ShadowColour != TextWin.ShadowColour) {
        // NormalTextColour follows the text colour, and the tables are rebuilt only after both new
        // colours are set.
        TextWin.TextColour = TextWin.NormalTextColour = t.TextColour;
        TextWin.ShadowColour = t.ShadowColour;
        TextWin.BuildColourTables();
    }
    std::copy(&t.CustomColours[0][0], &t.CustomColours[0][0] + 32, &KeptSettings.CustomColours[0][0]);
    SkipCutsEffects = t.SkipCutsEffects;
    EffectsOff = t.EffectsOff;
    KeptSettings.ScreenSecondValue = t.ScreenSecondValue;
}

void MainExecutive::ApplyGlobalSettings() {
    const KeptGlobalSettings& kept = KeptSettings;
    if (kept.TextSpeedChoice != 0) SetTextSpeedChoice(kept.TextSpeedChoice);
    // The switches ignore stored values other than 0 and 1.
    SetVoiceEnabled(kept.VoiceOn);
    SetEffectEnabled(kept.EffectOn);
    SetBgmEnabled(kept.MusicOn);
}

// Turns a stored choice code into a reveal time. An unknown code returns early and leaves both the
// times and InstantDisplay as they were.
void MainExecutive::SetTextSpeedChoice(int32_t code) {
    int32_t ms;
    switch (code) {
        case 32776: ms = 50; break;
        case 32777: ms = 10; break;
        case 32779:
        case 32781: ms = 0; break;
        default: return;
    }
    TextWin.MsPerChar = TextWin.MsPerCharSetting = ms;
    // Codes 32779 and 32781 both give 0 ms per character; this flag is what tells them apart.
    KeptSettings.InstantDisplay = code == 32779;
}
