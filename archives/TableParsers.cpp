/*
 * Turns the bytes of table entries into records. Apart from ReadLayerList, each parser walks its
 * data once through a TableReader, so the order of the reads is the format itself and moving one
 * shifts every value after it. Data that ends early raises no error: loops stop, single values
 * repeat the last one read, and the caller gets a partial record. The vectors handed in are
 * appended to, not cleared.
 */
#include "archives/TableParsers.h"

#include <algorithm>

#include "archives/TableReader.h"

namespace tables {

namespace {
TablePoint NextPoint(TableReader& r) {
    TablePoint p;
    // Two statements fix the order of the reads; as arguments of one function call, x and y could
    // be read in either order.
    p.x = r.Next();
    p.y = r.Next();
    return p;
}

// Widens bounds to the union of both rectangles: (10, 10, 20, 20) with (5, 12, 18, 30) becomes (5,
// 10, 20, 30). The first rectangle replaces bounds, since otherwise their initial value would be
// merged in.
void Grow(TableRect& bounds, const TableRect& rect, bool first) {
    if (first) {
        bounds = rect;
        return;
    }
    bounds.left = std::min(bounds.left, rect.left);
    bounds.top = std::min(bounds.top, rect.top);
    bounds.right = std::max(bounds.right, rect.right);
    bounds.bottom = std::max(bounds.bottom, rect.bottom);
}

// A picture group of a layout record: count, then (id, x, y[, v]) each.
void ReadGroup(TableReader& r, EntryTable& record, std::vector<int32_t>& ids, std::vector<TablePoint>& points,
               int32_t* value) {
    int32_t count = r.Next();
    for (int32_t i = 0; r.Within(i, count); ++i) {
        int32_t id = r.Next();
        ids.push_back(id);
        record.AllPictures.push_back(id);
        points.push_back(NextPoint(r));
        // Each picture overwrites the same int, so the last one's value remains. A group with
        // value set has four ints per picture, the others three.
        if (value) *value = r.Next();
    }
}

void ReadLayout(TableReader& r, EntryTable& record, LayoutRecord& layout) {
    ReadGroup(r, record, layout.Pictures1, layout.Positions1, &layout.Value);
    ReadGroup(r, record, layout.Pictures2, layout.Positions2, nullptr);
    int32_t rects = r.Next();
    for (int32_t i = 0; r.Within(i, rects); ++i) {
        TableRect rect;
        rect.left = r.Next();
        rect.top = r.Next();
        rect.right = r.Next();
        rect.bottom = r.Next();
        layout.Rects.push_back(rect);
        // Must run before the push_back below: an empty record.Rects is what marks the first
        // rectangle. Bounds therefore cover the rectangles of all layouts, not just this one.
        Grow(record.Bounds, rect, record.Rects.empty());
        record.Rects.push_back(rect);
    }
    ReadGroup(r, record, layout.Pictures3, layout.Positions3, nullptr);
}
}  // namespace

void ReadEntryTable(const uint8_t* data, size_t size, EntryTable& record) {
    TableReader r(data, size);
    int32_t bases = r.Next();
    for (int32_t i = 0; r.Within(i, bases); ++i) {
        int32_t id = r.Next();
        record.BasePictures.push_back(id);
        record.AllPictures.push_back(id);
        record.BasePositions.push_back(NextPoint(r));
    }
    // A fixed number of values without a loop guard: if the data ends here, the remaining ones
    // repeat the last value read.
    for (int32_t& v : record.Header) v = r.Next();
    // The first header value is itself collected as a picture id, between the base pictures and
    // those of the layouts.
    record.AllPictures.push_back(record.Header[0]);
    int32_t layouts = r.Next();
    LayoutRecord scratch;
    for (int32_t i = 0; r.Within(i, layouts); ++i) {
        // scratch is reused for each layout; without Clear, the pictures and rectangles of earlier
        // layouts would be carried into this one.
        scratch.Clear();
        ReadLayout(r, record, scratch);
        record.Layouts.push_back(scratch);
    }
}

void ReadDisplayObjectTable(const uint8_t* data, size_t size, DisplayObjectTable& object) {
    TableReader r(data, size);
    int32_t cels = r.Next();
    for (int32_t i = 0; r.Within(i, cels); ++i) {
        int32_t id = r.Next();
        object.Cels.push_back(id);
        // An id listed twice appears twice in Cels but has one counter, and emplace leaves an
        // existing counter as it is.
        object.PictureUseCounts.emplace(id, 0);
    }
    int32_t animated = r.Next();
    for (int32_t i = 0; r.Within(i, animated); ++i) object.AnimatedCels.push_back(r.Next());
    int32_t states = r.Next();
    for (int32_t i = 0; r.Within(i, states); ++i) {
        object.StatePositions[i] = NextPoint(r);
        object.StateLayers[i] = r.Next();
        object.StateBlends[i] = r.Next();
    }
}

void ReadAnimationTable(const uint8_t* data, size_t size, AnimationTable& animation) {
    TableReader r(data, size);
    animation.First = r.Next();
    animation.Picture = r.Next();
    animation.GroupCount = r.Next();
    for (int32_t g = 0; r.Within(g, animation.GroupCount); ++g) {
        std::vector<AnimationDataFrame> commands;
        int32_t count = r.Next();
        for (int32_t c = 0; r.Within(c, count); ++c) {
            AnimationDataFrame f;
            for (int32_t* field : {&f.Type, &f.Picture, &f.X, &f.Y, &f.Count, &f.Lower, &f.Upper})
                r.ReadInto(*field);
            commands.push_back(f);
        }
        animation.Groups.push_back(std::move(commands));
    }
    // The two fallback values stand behind the groups, so they can be read only after all groups
    // have been walked.
    animation.Fallback[0] = r.Next();
    animation.Fallback[1] = r.Next();
}

void ReadNumberTables(const uint8_t* data, size_t size, std::vector<NumberTable>& tables) {
    TableReader r(data, size);
    int32_t count = r.Next();
    for (int32_t t = 0; r.Within(t, count); ++t) {
        NumberTable table;
        table.K = r.Next();
        table.M = r.Next();
        // Rows without values take no bytes: none is stored for them.
        for (int32_t row = 0; table.K > 0 && r.Within(row, table.M); ++row) {
            std::vector<int32_t> values;
            for (int32_t k = 0; r.Within(k, table.K); ++k) values.push_back(r.Next());
            table.Rows.push_back(std::move(values));
        }
        tables.push_back(std::move(table));
    }
}

void ReadTableMap(const uint8_t* data, size_t size, ScriptArrayMap& arrays) {
    TableReader r(data, size);
    int32_t count = r.Next();
    for (int32_t a = 0; r.Within(a, count); ++a) {
        // The element count comes before the array's key.
        int32_t n = r.Next();
        int32_t key = r.Next();
        std::map<int32_t, int32_t>& array = arrays[key];
        // When a key occurs again, emplace keeps the elements already there and adds only missing
        // indexes. The value is still read each time, so the position stays right.
        for (int32_t i = 0; r.Within(i, n); ++i) array.emplace(i, r.Next());
    }
}

void ReadPairList(const uint8_t* data, size_t size, std::vector<SpecialPair>& pairs) {
    TableReader r(data, size);
    // The stream holds several counted lists back to back. Each turn reads at least the count, so
    // the loop ends even when counts are 0 or negative.
    while (r.More()) {
        int32_t count = r.Next();
        for (int32_t i = 0; r.Within(i, count); ++i) {
            SpecialPair p;
            p.Type = r.Next();
            p.Value = r.Next();
            pairs.push_back(p);
        }
    }
}

void ReadLayerList(const uint8_t* data, size_t size, std::vector<int32_t>& layers) {
    // This list has no count: it runs to the end of the data, and 1 to 3 leftover bytes are
    // ignored. Ten bytes give two ids; the bytes 0x2C, 0x01, 0, 0 give 300.
    for (size_t at = 0; at < size && size - at >= 4; at += 4)
        layers.push_back(int32_t(uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                                 uint32_t(data[at + 3]) << 24));
}

}  // namespace tables
