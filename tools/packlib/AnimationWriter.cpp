// 'p': animation definitions.
#include "tools/packlib/PackError.h"
#include "tools/packlib/TableWriters.h"

namespace pack {

// Gathers every statement before writing, because the group count and each group's command count
// precede their data. Commands append to one flat list per group, seven values each, so three cmd
// lines hold 21 values and give 21 / 7 = 3. A later first, picture or fallback replaces an earlier
// one, and one left out is written as zero. The fallback pair goes last, wherever it stands in the
// text.
std::vector<uint8_t> CompileAnimationTable(const std::string& source, const std::string& name) {
    int32_t first = 0, picture = 0;
    std::vector<int32_t> fallback{0, 0};
    std::vector<std::vector<int32_t>> groups;  // 7 values per command
    for (const TableStatement& s : ParseTableSource(source, name)) {
        if (s.keyword == "first") {
            Expect(s, 1);
            first = s.values[0];
        } else if (s.keyword == "picture") {
            Expect(s, 1);
            picture = s.values[0];
        } else if (s.keyword == "group") {
            Expect(s, 0);
            groups.emplace_back();
        } else if (s.keyword == "cmd") {
            Expect(s, 7);
            if (groups.empty()) throw PackError(s.where + ": cmd before any group");
            groups.back().insert(groups.back().end(), s.values.begin(), s.values.end());
        } else if (s.keyword == "fallback") {
            Expect(s, 2);
            fallback = s.values;
        } else {
            throw PackError(s.where + ": unknown statement " + s.keyword);
        }
    }
    std::vector<uint8_t> out;
    PutInts(out, {first, picture, int32_t(groups.size())});
    for (const std::vector<int32_t>& g : groups) {
        PutInts(out, {int32_t(g.size() / 7)});
        PutInts(out, g);
    }
    PutInts(out, fallback);
    return out;
}

}  // namespace pack
