// 'd': entry tables of clickable screens.
#include "tools/packlib/PackError.h"
#include "tools/packlib/TableWriters.h"

namespace pack {

namespace {
// A layout while it is gathered. The index into both arrays is the one groupWords and groupSizes
// use, so all four must keep the same order. counts holds rows, because the values lie flat and a
// row is three or four wide.
struct Layout {
    std::vector<int32_t> groups[4];  // pic1, pic2, rect, pic3 values
    int32_t counts[4] = {0, 0, 0, 0};
};
}  // namespace

std::vector<uint8_t> CompileEntryTable(const std::string& source, const std::string& name) {
    std::vector<int32_t> bases;
    int32_t baseCount = 0;
    // Stays three zeros when the text has no header; the last header given wins.
    std::vector<int32_t> header{0, 0, 0};
    std::vector<Layout> layouts;
    const char* groupWords[4] = {"pic1", "pic2", "rect", "pic3"};
    const size_t groupSizes[4] = {4, 3, 4, 3};
    for (const TableStatement& s : ParseTableSource(source, name)) {
        if (s.keyword == "base") {
            Expect(s, 3);
            bases.insert(bases.end(), s.values.begin(), s.values.end());
            ++baseCount;
            continue;
        }
        if (s.keyword == "header") {
            Expect(s, 3);
            header = s.values;
            continue;
        }
        if (s.keyword == "layout") {
            Expect(s, 0);
            layouts.emplace_back();
            continue;
        }
        // Ends at 4 when no word matches, which the next line reports as unknown.
        int g = 0;
        while (g < 4 && s.keyword != groupWords[g]) ++g;
        if (g == 4) throw PackError(s.where + ": unknown statement " + s.keyword);
        if (layouts.empty()) throw PackError(s.where + ": " + s.keyword + " before any layout");
        Expect(s, groupSizes[g]);
        // Rows go to the latest layout, so their place in the text decides where they belong.
        Layout& l = layouts.back();
        l.groups[g].insert(l.groups[g].end(), s.values.begin(), s.values.end());
        ++l.counts[g];
    }
    std::vector<uint8_t> out;
    PutInts(out, {baseCount});
    PutInts(out, bases);
    PutInts(out, header);
    PutInts(out, {int32_t(layouts.size())});
    for (const Layout& l : layouts) {
        // Every group is written, even with a zero count. Two rect rows give a 2 and then eight
        // values.
        for (int g = 0; g < 4; ++g) {
            PutInts(out, {l.counts[g]});
            PutInts(out, l.groups[g]);
        }
    }
    return out;
}

}  // namespace pack
