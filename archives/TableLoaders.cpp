// The loaders of the tables in the scene data file.
#include "archives/LZW.h"
#include "archives/TableParsers.h"

// On success the entry's bytes wait in Output(), with their count in OutputSize(). The caller has
// to parse or copy them before it calls FreeWorkBuffers or reads another entry.
bool LZW::ReadTable(char letter, int32_t n) {
    const ArchiveMap* entry = Entry(letter, n);
    return entry && ReadEntry(*entry, SceneData, false) >= 0;
}

int LZW::LoadLayoutTable(int n, int value, EntryTable& record) {
    // Set before the lookup, so the record carries the number even when 0 is returned.
    record.DefinitionNumber = n;
    if (!ReadTable('d', n)) return 0;
    tables::ReadEntryTable(Output(), size_t(OutputSize()), record);
    // The parsed table now lives in record, so the output need not be held while the pictures
    // load.
    FreeWorkBuffers();
    record.CallerValue = value;
    for (const LayoutRecord& layout : record.Layouts) {
        // ReadGroup pushes an id and its position together, so one index fits both lists. The
        // third group is not loaded here; its ids are only in Pictures3 and AllPictures.
        for (size_t i = 0; i < layout.Pictures1.size(); ++i)
            LoadPicture(layout.Pictures1[i], layout.Positions1[i].x, layout.Positions1[i].y);
        for (size_t i = 0; i < layout.Pictures2.size(); ++i)
            LoadPicture(layout.Pictures2[i], layout.Positions2[i].x, layout.Positions2[i].y);
    }
    for (size_t i = 0; i < record.BasePictures.size(); ++i)
        LoadPicture(record.BasePictures[i], record.BasePositions[i].x, record.BasePositions[i].y);
    FreeWorkBuffers();
    return 1;
}

int LZW::LoadClickableMap(int n, ByteBuffer& definition) {
    const ArchiveMap* entry = Entry('e', n);
    if (!entry) return 0;
    int32_t got = ReadEntry(*entry, SceneData, true);
    if (got < 0) return 0;
    // Emptied only after a successful read: a failed load leaves the earlier definition in place.
    definition.set_size(0);
    definition.Reserve(got);
    definition.Append(Output(), got);
    FreeWorkBuffers();
    return 1;
}

int LZW::LoadHiddenLayers(std::vector<int32_t>& list) {
    if (!categories_.HasLayerEntry()) return 0;
    if (ReadEntry(categories_.HeldLayerEntry(), SceneData, false) < 0) return 0;
    // The parser appends, so ids already in list stay in front of the new ones.
    tables::ReadLayerList(Output(), size_t(OutputSize()), list);
    FreeWorkBuffers();
    return 1;
}

int LZW::LoadNestedIntLists(std::vector<NumberTable>& tables) {
    if (!ReadTable('q', 0)) return 0;
    tables::ReadNumberTables(Output(), size_t(OutputSize()), tables);
    FreeWorkBuffers();
    return 1;
}

int LZW::LoadTableMap(ScriptArrayMap& arrays) {
    if (!ReadTable('t', 0)) return 0;
    // Merges into arrays: an element that already exists keeps its value.
    tables::ReadTableMap(Output(), size_t(OutputSize()), arrays);
    FreeWorkBuffers();
    return 1;
}

int LZW::LoadPairList(std::vector<SpecialPair>& list) {
    // Every entry goes into one stream, parsed as a whole.
    ByteBuffer stream(ByteBuffer::StepSmall);
    int entries = CategoryCount('v');
    for (int n = 0; n < entries; ++n) {
        // A number without a readable entry is skipped and does not end the loop.
        if (!ReadTable('v', n)) continue;
        stream.Reserve(OutputSize());
        // Copied out now, because the next ReadTable puts another entry into Output().
        stream.Append(Output(), OutputSize());
    }
    FreeWorkBuffers();
    // Reached with no bytes when the category is empty or no entry could be read; list is then
    // left alone.
    if (stream.size() == 0) return 0;
    tables::ReadPairList(stream.data(), size_t(stream.size()), list);
    return 1;
}

int LZW::LoadDisplayObjectTable(DisplayObjectTable& object, int n) {
    // The id is stored even when the table is missing and 0 is returned.
    object.Id = n;
    if (!ReadTable('f', n)) return 0;
    tables::ReadDisplayObjectTable(Output(), size_t(OutputSize()), object);
    FreeWorkBuffers();
    return 1;
}

int LZW::LoadAnimationData(AnimationTable& data, int n) {
    const ArchiveMap* entry = Entry('p', n);
    // Calls ReadEntry directly because ReadTable always passes false as the last argument.
    if (!entry || ReadEntry(*entry, SceneData, true) < 0) return 0;
    tables::ReadAnimationTable(Output(), size_t(OutputSize()), data);
    FreeWorkBuffers();
    return 1;
}

int LZW::LoadKeyframeAnimation(int n, ByteBuffer& keyframe) {
    // The compositor parses the block (it lies above the archives): the
    // keyframe command parses and then clears the buffer.
    if (!ReadTable('m', n)) return 0;
    // Appends without emptying first, unlike LoadClickableMap, so the caller must hand in a
    // cleared buffer.
    keyframe.Reserve(OutputSize());
    keyframe.Append(Output(), OutputSize());
    FreeWorkBuffers();
    return 1;
}
