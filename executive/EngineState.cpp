// The engine's own state block of a save image: the time of saving, the two
// script lines in hand, the call stack, the normal and local variables, the
// script arrays, the script position, the cached pictures, the active
// clickable map, the box of an open pop-up choice, the text layout and the
// number slots.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "executive/MainExecutive.h"
#include "saves/EngineBlock.h"

namespace {

// Gives the map's entries as pairs in ascending key order, so equal contents always produce the
// same list.
IntPairs PairsOf(const std::map<int32_t, int32_t>& map) { return IntPairs(map.begin(), map.end()); }

std::string LineText(const ScriptRecord& line) {
    // The clamp makes a negative Length an empty text and cuts one above kMaxLineBytes. Copying by
    // count, not up to a zero byte, keeps zero bytes inside the line.
    return std::string(line.text, size_t(std::clamp(line.Length, 0, kMaxLineBytes)));
}

void SetLineText(ScriptRecord& line, const std::string& text) {
    line.Zero();
    std::memcpy(line.text, text.data(), std::min(text.size(), sizeof line.text));
    line.Length = int32_t(text.size());
}

}  // namespace

// Serves two callers: SaveState encodes the result, and LoadState hands it to the decoder as the
// starting contents, so it has to be complete in both cases.
EngineBlockData MainExecutive::CollectEngineBlock() {
    EngineBlockData d;
    d.TimeStamp = SaveTimeStamp(int64_t(std::time(nullptr)));
    d.WorkingKey = WorkingLine.Key;
    d.WorkingText = LineText(WorkingLine);
    d.FetchedText = LineText(FetchedLine);
    d.WorkingReadPos = WorkingLine.ReadPos;
    for (const CallFrame& f : CallStack)
        d.Frames.push_back({f.Scene, f.Line, f.RevealPos, f.OpenBlockCount, f.LocalCount, PairsOf(f.Locals)});
    d.OpenBlockCount = OpenBlockCount;
    d.NormalVariables = PairsOf(NormalVariables);
    d.LocalCount = LocalCount;
    d.LocalVariables = PairsOf(LocalVariables);
    // The array with the highest key is not part of the block.
    const int32_t arrays = int32_t(ScriptArrays.size());
    // With four arrays the keys 1, 2 and 3 are written. A key missing from the map still gets an
    // empty entry, so the number of entries follows from the map's size alone, the same size that
    // EngineShape reports.
    for (int32_t key = 1; key < arrays; ++key) {
        auto it = ScriptArrays.find(key);
        d.Arrays.emplace_back(key, it == ScriptArrays.end() ? IntPairs() : PairsOf(it->second));
    }
    d.AnimationsRunning = LayerAnimationsActive;
    d.Mode = Mode;
    d.Scene = CurrentScene;
    d.ChoiceOpen = ChoiceOpen;
    d.LineFinished = Operands.LineFinished;
    d.LineIndex = Archives.Scene().LineIndex;
    // The frame map's uses are counted again when a load draws it.
    const std::map<int32_t, int32_t> frameUses = FrameMapPictureUses();
    Archives.Pictures().ForEachPicture([&](int32_t n, const CPicture& p) {
        auto it = frameUses.find(n);
        // A picture used three times, twice by the frame map, is stored with 1. Storing all three
        // would count the frame map's uses twice after a load.
        const int32_t uses = p.UseCount - (it == frameUses.end() ? 0 : it->second);
        d.Pictures.push_back({n, p.X, p.Y, std::max(uses, 0)});
    });
    d.ClickMapFlag = ClickMapActive;
    // The number -1 stands for no active map; the result variable and the enabled-only value are
    // then -1 as well, and ActiveClickMap is not dereferenced.
    d.MapNumber = ActiveClickMapIndex();
    d.ResultVariable = d.MapNumber == -1 ? -1 : ActiveClickMap->AnswerVariable;
    d.EnabledOnly = d.MapNumber == -1 ? -1 : EnabledButtonsOnly;
    if (d.MapNumber != -1 && d.EnabledOnly == 1) d.EnabledMarks = ActiveClickMapEnabledMarks();
    const LayerEntry& box = ChoiceBoxEntry;
    // The order of these eight fields is the stored order and must stay the same as that of the
    // pointer list in ApplyEngineBlock.
    const int32_t blob[8] = {box.Owner, box.PictureNumber, box.X, box.Y, box.Layer, box.Visible, box.Extra, box.Pending};
    std::copy(blob, blob + 8, d.ChoiceBox);
    d.TextLayout = MessageWindowLayoutAtStart;
    std::copy(NumberSlots, NumberSlots + 10, d.NumberSlots);
    return d;
}

// The decoder gets the array count and the button counts from the running engine. The function
// captures this, so the shape must not outlive the executive.
EngineBlockShape MainExecutive::EngineShape() {
    return {int32_t(ScriptArrays.size()), [this](int32_t map) { return ClickMapButtonCount(map); }};
}

void MainExecutive::SaveState() {
    BeginWrite();
    const std::string block = EncodeEngineBlock(CollectEngineBlock());
    WriteBytes(block.data(), int32_t(block.size()));
}

void MainExecutive::LoadState() {
    BeginRead();
    EngineBlockData d = CollectEngineBlock();
    // The decoder works on the local copy, and a failed decode skips ApplyEngineBlock, so none of
    // its assignments reaches the engine.
    if (DecodeEngineBlock(Buffer().data(), size_t(Buffer().size()), EngineShape(), d)) ApplyEngineBlock(d);
}

void MainExecutive::ApplyEngineBlock(const EngineBlockData& d) {
    WorkingLine.Zero();
    WorkingLine.Key = d.WorkingKey;
    SetLineText(WorkingLine, d.WorkingText);
    WorkingLine.ReadPos = 0;  // the operands are read again from the start
    FetchedLine.Zero();
    SetLineText(FetchedLine, d.FetchedText);
    // The stack is replaced only if the decoder reports that it read the frames; otherwise the
    // present calls stay. Frames keep their order, so the last one is still the innermost call.
    if (d.FramesRead) {
        CallStack.clear();
        for (const SavedCallFrame& f : d.Frames) {
            CallFrame frame{f.Scene, f.Line, f.RevealPos, f.OpenBlockCount, {}, f.LocalCount};
            frame.Locals.insert(f.Locals.begin(), f.Locals.end());
            CallStack.push_back(std::move(frame));
        }
    }
    OpenBlockCount = d.OpenBlockCount;
    // Normal variables only: a key outside 0..NV would land in another store.
    for (const auto& [key, value] : d.NormalVariables)
        if (key >= 0 && key <= NV) SetVariable(key, value);
    LocalCount = d.LocalCount;
    for (const auto& [key, value] : d.LocalVariables) LocalVariables[key] = value;
    // Each listed array is emptied first, so elements added since the save disappear. An array
    // that is not listed, such as the one with the highest key, keeps its contents.
    for (const auto& [key, pairs] : d.Arrays) {
        auto& array = ScriptArrays[key];
        array.clear();
        array.insert(pairs.begin(), pairs.end());
    }
    LayerAnimationsActive = d.AnimationsRunning;
    // Any stored mode other than ModeChoice becomes ModeText.
    Mode = d.Mode == ModeChoice ? ModeChoice : ModeText;
    CurrentScene = d.Scene;
    ChoiceOpen = d.ChoiceOpen;
    Operands.LineFinished = d.LineFinished;
    // The position is only noted here; this method does not move the scene's line list.
    SavedLineIndex = d.LineIndex;
    for (const SavedPicture& p : d.Pictures) {
        if (p.Number < 0) continue;
        Archives.LoadPicture(p.Number, p.X, p.Y);
        // The stored count replaces whatever count loading left, so this has to follow
        // LoadPicture. A picture that cannot be found afterwards is passed over.
        if (PicturePtr picture = Archives.Pictures().Find(p.Number)) picture->UseCount = p.UseCount;
    }
    ClearScratchEntryRecord();
    ClickMapActive = d.ClickMapFlag;
    // With the flag at 0, the active map and EnabledButtonsOnly are left alone. With the flag set,
    // map number -1 means that no map is active.
    if (d.ClickMapFlag != 0) {
        EnabledButtonsOnly = d.EnabledOnly;
        if (d.MapNumber != -1) RestoreActiveClickMap(d.MapNumber, d.ResultVariable, d.EnabledMarks);
        else ActiveClickMap = nullptr;
    }
    if (d.ChoiceBoxRead) {
        LayerEntry& box = ChoiceBoxEntry;
        // Same order as the blob in CollectEngineBlock: value 0 goes to Owner, value 7 to Pending.
        int32_t* fields[8] = {&box.Owner, &box.PictureNumber, &box.X, &box.Y, &box.Layer, &box.Visible, &box.Extra,
                              &box.Pending};
        for (int i = 0; i < 8; ++i) *fields[i] = d.ChoiceBox[i];
        // The box is built again when the choice reopens; the old one goes.
        box.Picture = nullptr;
    }
    MessageWindowLayoutAtStart = d.TextLayout;
    std::copy(d.NumberSlots, d.NumberSlots + 10, NumberSlots);
}

// ---- the active clickable map in the block ----

int32_t MainExecutive::ActiveClickMapIndex() {
    // Compares by identity, so the index is the map's position in ClickMapList. No active map, or
    // one that is not in this list, gives -1.
    for (size_t i = 0; i < ClickMapList.size(); ++i)
        if (ActiveClickMap && ClickMapList[i].get() == ActiveClickMap) return int32_t(i);
    return -1;
}

int32_t MainExecutive::ClickMapButtonCount(int32_t map) {
    const GGClickableMap* m = ClickMap(map);
    // The -1 tells an unknown map from an existing one without buttons, which gives 0.
    return m ? int32_t(m->Buttons.size()) : -1;
}

// The marks carry no button numbers: mark i belongs to button i, and RestoreActiveClickMap relies
// on that order.
std::vector<int32_t> MainExecutive::ActiveClickMapEnabledMarks() {
    std::vector<int32_t> marks;
    if (ActiveClickMap)
        for (const auto& button : ActiveClickMap->Buttons) marks.push_back(button->Enabled);
    return marks;
}

void MainExecutive::RestoreActiveClickMap(int32_t map, int32_t variable, const std::vector<int32_t>& marks) {
    ActiveClickMap = ClickMap(map);
    if (!ActiveClickMap) return;
    ActiveClickMap->AnswerVariable = variable;
    // Stops at the shorter list: three marks for five buttons set buttons 0 to 2 and leave 3 and 4
    // as they are, and an empty list changes none.
    for (size_t i = 0; i < marks.size() && i < ActiveClickMap->Buttons.size(); ++i)
        ActiveClickMap->Buttons[i]->Enabled = marks[i];
}

void MainExecutive::ClearScratchEntryRecord() { ScratchEntryRecord.Clear(); }
