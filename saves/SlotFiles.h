#pragma once
#include <cstdint>
#include <string>

#include "saves/SaveSlotList.h"

// The 150 slot files of the save folder in one sequence: 0..99 the numbered
// slots ("save%02d.dat"), 100..149 the quick slots 0..49 ("Qsave%02d.dat").
std::string SlotFilePath(const std::string& folder, int32_t sequence);

// What the save list shows of one slot file.
struct SlotSummary {
    int32_t State = SlotEmpty;
    std::string Date, Title, Text;
    std::vector<uint8_t> Thumbnail;
};
// Reads the file's bytes as a save of the running version.
SlotSummary ReadSlotFile(const std::string& bytes, int32_t version);

// Rebuilds both lists from the folder. newest becomes the sequence number
// of the newest save of this version (strictly later wins, ties keep the
// earlier slot); it keeps its value when no save is found.
void ScanSlotFiles(const std::string& folder, int32_t version, SaveSlotList& regular, SaveSlotList& quick,
                   int32_t& newest);

// The quick slot a quick save writes: the first without a file, else the
// one written longest ago (whole seconds, ties to the lower number).
int32_t ChooseQuickSaveSlot(const std::string& folder);

// The quick slot of this version written last (ties to the lower number);
// -1 when the list holds none.
int32_t NewestQuickSave(const SaveSlotList& quick);

// The file's last-write time in whole seconds; false when it is not there.
bool FileTime(const std::string& path, int64_t& seconds);
