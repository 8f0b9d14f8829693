// 'e': a clickable-map definition from its text form. Fields that a text
// leaves out are written with the values a reset map or button holds.
#include <map>

#include "tools/packlib/PackError.h"
#include "tools/packlib/TableWriters.h"

namespace pack {

namespace {

// One button as its statements are gathered, before PutButton writes it. values holds only the
// keys the text gave; a missing key means the default from kButtonValues.
struct ButtonSource {
    std::vector<int32_t> head;  // object, left, top, right, bottom
    std::vector<int32_t> pairs[4];  // state 0, 1, 2, automatic mode
    std::map<std::string, int32_t> values;
};

// The trailing values of a button record, in record order, with defaults.
const std::pair<const char*, int32_t> kButtonValues[] = {
    {"value", -1}, {"scene", -1}, {"save-image", 0}, {"choice-blocked", 0},
    {"default", 0}, {"sound", -1}, {"auto-rule", 0},
};
// The position here is the index into ButtonSource::pairs, so the order is also the order in the
// record.
const char* const kPairLists[] = {"state0", "state1", "state2", "auto"};

// Writes the number of entries, then the flat values: six numbers at two per entry give a count of
// 3. An empty list is a lone 0.
void PutList(std::vector<uint8_t>& out, const std::vector<int32_t>& values, int32_t perEntry) {
    PutInts(out, {int32_t(values.size()) / perEntry});
    PutInts(out, values);
}

// Repeated pair statements add up, while a repeated single value replaces the earlier one. False
// means the keyword belongs to neither table, which the caller reports.
bool ButtonStatement(const TableStatement& s, ButtonSource& b) {
    for (int k = 0; k < 4; ++k) {
        if (s.keyword != kPairLists[k]) continue;
        // An odd number would make the count PutList derives too small for the values after it.
        if (s.values.size() % 2) throw PackError(s.where + ": " + s.keyword + " takes (cel, state) pairs");
        b.pairs[k].insert(b.pairs[k].end(), s.values.begin(), s.values.end());
        return true;
    }
    for (const auto& [key, fallback] : kButtonValues) {
        if (s.keyword != key) continue;
        Expect(s, 1);
        b.values[key] = s.values[0];
        return true;
    }
    return false;
}

void PutButton(std::vector<uint8_t>& out, const ButtonSource& b) {
    const std::vector<int32_t>& h = b.head;
    // The record swaps each corner's coordinates: `button 5 10 20 110 60` is written as 5, 20, 10,
    // 60, 110.
    PutInts(out, {h[0], h[2], h[1], h[4], h[3]});  // object, top, left, bottom, right
    for (const auto& pairs : b.pairs) PutList(out, pairs, 2);
    // Walks the table and not the map, whose order is alphabetical, so the values land in record
    // order.
    for (const auto& [key, fallback] : kButtonValues) {
        auto it = b.values.find(key);
        PutInts(out, {it == b.values.end() ? fallback : it->second});
    }
}

}  // namespace

std::vector<uint8_t> CompileClickableMap(const std::string& source, const std::string& name) {
    std::map<std::string, std::vector<int32_t>> lists;
    std::map<std::string, std::vector<int32_t>> singles = {
        {"extra", {-1}}, {"cancel", {-1}}, {"further", {-1, -1}}, {"mask", {-1}}};
    std::vector<ButtonSource> buttons;
    for (const TableStatement& s : ParseTableSource(source, name)) {
        if (s.keyword == "button") {
            Expect(s, 5);
            buttons.push_back({s.values, {}, {}});
        } else if (s.keyword == "idle-objects" || s.keyword == "idle-cels" || s.keyword == "idle-states" ||
                   s.keyword == "objects") {
            lists[s.keyword].insert(lists[s.keyword].end(), s.values.begin(), s.values.end());
        } else if (singles.count(s.keyword)) {
            // The default's length sets how many values are required: two for further, one for the
            // others.
            Expect(s, singles[s.keyword].size());
            singles[s.keyword] = s.values;
        } else if (buttons.empty() || !ButtonStatement(s, buttons.back())) {
            // Also reached by a button's statement placed before any button; the empty test keeps
            // back() off an empty vector.
            throw PackError(s.where + ": unknown statement " + s.keyword);
        }
    }
    std::vector<uint8_t> out;
    PutInts(out, singles["extra"]);
    // A list the text never named is created empty here and written as a zero count.
    for (const char* list : {"idle-objects", "idle-cels", "idle-states"}) PutList(out, lists[list], 1);
    PutInts(out, {int32_t(buttons.size())});
    for (const ButtonSource& b : buttons) PutButton(out, b);
    PutList(out, lists["objects"], 1);
    PutInts(out, singles["cancel"]);
    PutInts(out, singles["further"]);
    PutInts(out, singles["mask"]);
    return out;
}

}  // namespace pack
