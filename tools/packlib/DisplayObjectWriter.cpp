// 'f': display-object tables.
#include "tools/packlib/PackError.h"
#include "tools/packlib/TableWriters.h"

namespace pack {

// Collects three flat lists and writes each behind its count, in a fixed order whatever the order
// of the text. cel and animated lines take any number of values and add up across lines.
std::vector<uint8_t> CompileDisplayObjectTable(const std::string& source, const std::string& name) {
    std::vector<int32_t> cels, animated, states;
    for (const TableStatement& s : ParseTableSource(source, name)) {
        if (s.keyword == "cel") {
            cels.insert(cels.end(), s.values.begin(), s.values.end());
        } else if (s.keyword == "animated") {
            animated.insert(animated.end(), s.values.begin(), s.values.end());
        } else if (s.keyword == "state") {
            Expect(s, 4);
            states.insert(states.end(), s.values.begin(), s.values.end());
        } else {
            throw PackError(s.where + ": unknown statement " + s.keyword);
        }
    }
    std::vector<uint8_t> out;
    PutInts(out, {int32_t(cels.size())});
    PutInts(out, cels);
    PutInts(out, {int32_t(animated.size())});
    PutInts(out, animated);
    // Counts states, not numbers: two state lines hold eight values and give 2.
    PutInts(out, {int32_t(states.size() / 4)});
    PutInts(out, states);
    return out;
}

}  // namespace pack
