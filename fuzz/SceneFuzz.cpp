// A scene image through the record framing and the cursor, and the same
// bytes through every table parser.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archives/TableParsers.h"
#include "common/ScriptRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bound keeps the int32_t casts of the size below exact.
    if (size > (1u << 24)) return 0;
    ScriptLineList scene;
    scene.SplitRecords(data, int32_t(size));
    scene.SetFallback(ScriptRecord::FromText("<File End>"));
    // This makes RecordCount() + 1 calls, one more than the scene has records, so the cursor is
    // also asked past the end.
    for (int i = 0; i <= scene.RecordCount(); ++i) scene.NextRecord();
    scene.SeekLine(int32_t(size % 7));

    EntryTable d;
    tables::ReadEntryTable(data, size, d);
    DisplayObjectTable f;
    tables::ReadDisplayObjectTable(data, size, f);
    AnimationTable p;
    tables::ReadAnimationTable(data, size, p);
    std::vector<NumberTable> q;
    tables::ReadNumberTables(data, size, q);
    ScriptArrayMap t;
    tables::ReadTableMap(data, size, t);
    std::vector<SpecialPair> v;
    tables::ReadPairList(data, size, v);
    std::vector<int32_t> l;
    tables::ReadLayerList(data, size, l);
    return 0;
}
