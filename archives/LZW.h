#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "archives/Animation.h"
#include "archives/ArchiveFile.h"
#include "archives/ArchiveIndex.h"
#include "archives/Lzss.h"
#include "archives/PictureCache.h"
#include "archives/SystemDefinitions.h"
#include "archives/TableRecords.h"
#include "common/ByteBuffer.h"
#include "common/ScriptRecord.h"

// The archive manager: the engine's only way to the game's data. It opens the
// system file, the three index/data pairs and the optional override pair in
// the program's folder, files every index entry by category letter, and reads
// entries by letter and number through ReadEntry.
class GGClickableMap;

class LZW {
public:
    LZW();
    virtual ~LZW();
    LZW(const LZW&) = delete;
    LZW& operator=(const LZW&) = delete;

    // ---- start-up (ArchiveSet.cpp) ----
    // Opens the archives in folder and loads scene 0; throws a
    // ScriptException naming the file that cannot be opened.
    void OpenAndLoadStartScript(const std::string& folder);
    void OpenArchives(const std::string& folder);
    bool ReadSystemFile(const std::string& path);
    bool ReadIndexFile(const std::string& path, ByteBuffer& index);
    void ParseIndex(const ByteBuffer& index);
    void ParseSystemDefinitions();

    // ---- entries (EntryReader.cpp) ----
    enum EntryKind { SceneData = 1, PictureData = 2 };
    // Reads one entry into the output buffer: its byte count, or -1 when the
    // data file is missing or the seek or read fails.
    int32_t ReadEntry(const ArchiveMap& entry, int kind, bool packed);
    void FreeWorkBuffers();
    const uint8_t* Output() const { return output_.data(); }
    int32_t OutputSize() const { return outputSize_; }
    // Unpacks n packed bytes into out (capacity bytes) with the shared ring.
    size_t DecodeLzss(const uint8_t* in, size_t n, uint8_t* out, size_t capacity);

    // ---- categories ----
    int CategoryCount(char letter) const { return categories_.EntryCount(letter); }
    // Entry n of a letter; nullptr when there is none.
    const ArchiveMap* Entry(char letter, int32_t n) const;
    const ArchiveCategories& Categories() const { return categories_; }
    bool OverridesOpen() const { return overrideOpen_ == 1; }
    // The data files that loaders outside ReadEntry read (bounded reads).
    ArchiveFile& SoundDataFile() { return soundData_; }
    ArchiveFile& OverrideDataFile() { return overrideData_; }

    // ---- scenes and tables (SceneLoader.cpp, TableLoaders.cpp) ----
    // Loaders answer 1 when they read something, 0 otherwise.
    int LoadScript(int id);
    // The scene numbers that read marks are kept for: 0 up to the largest
    // scene number (numbers may leave gaps), at least the scene count;
    // numbers from kMarkedSceneLimit on are not counted.
    static constexpr int32_t kMarkedSceneLimit = 10000;
    int32_t SceneSlotCount() const;
    int LoadLayoutTable(int n, int value, EntryTable& record);
    int LoadClickableMap(int n, ByteBuffer& definition);
    int LoadHiddenLayers(std::vector<int32_t>& list);
    int LoadHiddenLayers() { return LoadHiddenLayers(HiddenLayers); }
    int LoadNestedIntLists(std::vector<NumberTable>& tables);
    int LoadNestedIntLists() { return LoadNestedIntLists(NumberTables); }
    int LoadTableMap(ScriptArrayMap& arrays);
    int LoadPairList(std::vector<SpecialPair>& list);
    int LoadPairList() { return LoadPairList(PairList); }
    int LoadDisplayObjectTable(DisplayObjectTable& object, int n);
    int LoadAnimationData(AnimationTable& data, int n);
    int LoadKeyframeAnimation(int n, ByteBuffer& keyframe);

    // ---- sound data and file names (LZWSound.cpp) ----
    // The 'h' and 'i' names in index order, built once at start-up.
    int LoadMusicFileNames();
    int LoadMovieFileNames();
    std::vector<std::string> MusicFileNames;
    std::vector<std::string> MovieFileNames;
    // 1 when entry n was copied into buffer (data, capacity = its size, size
    // count 0), else 0 with the buffer as it was. Voices and streamed music
    // take the first override entry that replaces them.
    int LoadVoice(int n, ByteBuffer& buffer);
    int LoadSoundEffect(int n, ByteBuffer& buffer);
    int LoadStreamMusic(int n, ByteBuffer& buffer);
    // Reads stored bytes at offset into a scratch buffer first; only a full
    // read replaces the buffer's data, sized by the unpacked size.
    static int CopySoundEntry(ArchiveFile& file, uint64_t offset, uint32_t stored, uint32_t unpacked,
                              ByteBuffer& buffer);
    // ---- end of sound data ----

    // ---- system file ----
    SystemDefinitions& Definitions() { return definitions_; }
    const std::string& Caption() const { return caption_; }
    const std::string& BreakListAH() const { return breakListAH_; }
    const std::string& BreakListAL() const { return breakListAL_; }
    const std::string& WaitList() const { return waitList_; }
    const std::string& SaveListStyle() const { return saveListStyle_; }
    const ByteBuffer& MapDefinition1() const { return mapDefinition1_; }
    const ByteBuffer& MapDefinition2() const { return mapDefinition2_; }

    ScriptLineList& Scene() { return scene_; }

    int StartScene = 0;
    // Seen flags of pictures 0 .. BV-1.
    std::map<int32_t, int32_t> FlagVariables;
    // Tables kept here until the parts that use them hold their own lists.
    std::vector<int32_t> HiddenLayers;
    std::vector<NumberTable> NumberTables;
    std::vector<SpecialPair> PairList;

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

    // The pictures a display object holds, as plain data (the objects live
    // above the archives): its cel list, its uses per picture number, its
    // in-use flag, its current plain cel (-1 while an animation is current)
    // and its running animation's start, end and base pictures and picture
    // list. (archives/ObjectPictureReleases.cpp)
    struct ObjectPictures {
        int32_t InUse = 0;
        const std::vector<int32_t>* Cels = nullptr;
        std::map<int32_t, int32_t>* Uses = nullptr;
        int32_t CurrentCel = -1;
        int32_t Fallback[2] = {-1, -1};
        int32_t MainPicture = -1;
        const std::vector<int32_t>* RunPictures = nullptr;
    };
    // Nothing while the object is in use; else every cel but the first
    // gives back the object's uses, and the run's pictures are dropped.
    void ReleaseDisplayObjectPictures(const ObjectPictures& object);
    // Every cel but the first and the current one gives back the object's
    // uses; when the object is not in use the run's start and end pictures
    // are dropped too.
    void ReleaseOtherCelPictures(const ObjectPictures& object);
    // The map's mask picture from 'o' entry MaskPictureEntry, not cached;
    // nothing for a number outside the entries. 1 when it was loaded.
    // Defined with the maps (textwindow/ClickMapPictures.cpp).
    int LoadHolderPicture(GGClickableMap& map);

    // ---- frame animations (archives/AnimationLoad.cpp) ----
    // 1 when frame animation n was read now (its frames' pictures loaded at
    // x, y), 0 when it was cached (it only moves to x, y) or cannot be loaded.
    int LoadAnimation(int n, int x, int y);
    // Deletes animation n; its frames' pictures stay in the picture cache.
    void ReleaseAnimation(int n);
    // The cached animation n or null.
    CAnimation* FindAnimation(int n) const { return animations_.Find(n); }
    AnimationCache& Animations() { return animations_; }
    // ---- end of frame animations ----

private:
    // Reads picture entry n (the last matching override wins); false when
    // there is nothing to read.
    bool ReadPictureEntry(int n, std::vector<uint8_t>& bytes);
    const ArchiveMap* PictureEntryFor(int n) const;
    PictureCache pictures_;
    // ---- end of pictures ----

    AnimationCache animations_;  // frame animations

    int LoadSoundEntry(char letter, int n, ByteBuffer& buffer);
    int LoadFileNames(char letter, std::vector<std::string>& list);
    bool ReadRecordsAndBlocks(const std::vector<uint8_t>& bytes);
    // Opens a data file; a required one that is missing, or any that is
    // shorter than end (the furthest entry its index names), stops start-up.
    void OpenDataFile(ArchiveFile& file, const std::string& path, bool required, uint64_t end = 0);
    uint64_t DataEnd(const std::array<size_t, ArchiveCategories::Count>& before) const;
    ArchiveFile* DataFileFor(const ArchiveMap& entry, int kind);
    // Reads entry n of letter raw into the output buffer; false when it fails.
    bool ReadTable(char letter, int32_t n);

    ArchiveFile sceneData_, pictureData_, pictureAlternate_, soundData_, overrideData_;
    ArchiveCategories categories_;
    ScriptLineList scene_;
    ScriptLineList systemRecords_;
    SystemDefinitions definitions_;
    ByteBuffer mapDefinition1_{ByteBuffer::StepGlobal};
    ByteBuffer mapDefinition2_{ByteBuffer::StepGlobal};
    std::string caption_, breakListAH_, breakListAL_, waitList_, saveListStyle_;
    int32_t overrideOpen_ = 0;
    std::vector<uint8_t> input_;
    uint32_t unpackedSize_ = 0;
    std::vector<uint8_t> output_;
    int32_t outputSize_ = 0;
    LzssRing ring_;
};
