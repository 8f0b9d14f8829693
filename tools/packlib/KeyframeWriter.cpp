// 'm': keyframe animations.
#include <algorithm>

#include "tools/packlib/PackError.h"
#include "tools/packlib/TableWriters.h"

namespace pack {

namespace {

using Keyframe = std::vector<int32_t>;  // object, cel, opacity, x, y, mode, animated

// One step of the timeline: the poses shown together, in drawing order, with the number written
// ahead of their count.
struct Group {
    int32_t first = 0;
    std::vector<Keyframe> keys;
};

// i runs from 0 to n - 1, so both ends are reached: 0 to 100 in 5 steps gives 0, 25, 50, 75, 100.
// A single step yields b, which also avoids dividing by zero.
int32_t Lerp(int32_t a, int32_t b, int32_t i, int32_t n) {
    return n <= 1 ? b : int32_t(a + int64_t(b - a) * i / (n - 1));
}

}  // namespace

// Groups are built in text order, and repeat, under and over act on those that exist so far, so
// moving such a line changes its effect.
std::vector<uint8_t> CompileKeyframeTable(const std::string& source, const std::string& name) {
    int32_t total = 0;
    bool totalGiven = false;
    std::vector<Group> groups;
    std::vector<std::vector<int32_t>> cues;
    for (const TableStatement& s : ParseTableSource(source, name)) {
        if (s.keyword == "total") {
            Expect(s, 1);
            total = s.values[0];
            totalGiven = true;
        } else if (s.keyword == "group") {
            if (s.values.size() > 1) throw PackError(s.where + ": group takes at most one value");
            groups.push_back({s.values.empty() ? 0 : s.values[0], {}});
        } else if (s.keyword == "key") {
            Expect(s, 7);
            if (groups.empty()) throw PackError(s.where + ": key before any group");
            groups.back().keys.push_back(s.values);
        } else if (s.keyword == "repeat") {
            Expect(s, 1);
            if (groups.empty()) throw PackError(s.where + ": repeat before any group");
            // A copy, because push_back may reallocate the vector and leave a reference dangling.
            // `repeat 3` ends with four equal groups; zero or less adds none.
            const Group last = groups.back();
            for (int32_t i = 0; i < s.values[0]; ++i) groups.push_back(last);
        } else if (s.keyword == "tween") {
            // tween <steps> <object> <cel> <x0> <y0> <opacity0> <x1> <y1> <opacity1> <mode> <animated>
            Expect(s, 11);
            const auto& v = s.values;
            // Each step becomes its own group with one pose. The statement gives x, y, opacity but
            // a pose stores opacity, x, y, hence the order of the indexes.
            for (int32_t i = 0; i < v[0]; ++i)
                groups.push_back({0, {{v[1], v[2], Lerp(v[5], v[8], i, v[0]), Lerp(v[3], v[6], i, v[0]),
                                       Lerp(v[4], v[7], i, v[0]), v[9], v[10]}}});
        } else if (s.keyword == "under" || s.keyword == "over") {
            // under|over <n> <pose>: the pose drawn below or above the
            // others in each of the last n groups.
            Expect(s, 8);
            // Skips the leading n; the other seven values have the layout of a key.
            const Keyframe pose(s.values.begin() + 1, s.values.end());
            const size_t n = size_t(std::max(0, s.values[0]));
            // With five groups and n = 2 this visits groups 3 and 4. A larger n than there are
            // groups starts at 0, and a negative one counts as 0 and touches none.
            for (size_t g = groups.size() > n ? groups.size() - n : 0; g < groups.size(); ++g) {
                auto& keys = groups[g].keys;
                keys.insert(s.keyword == "under" ? keys.begin() : keys.end(), pose);
            }
        } else if (s.keyword == "cue") {
            Expect(s, 5);
            cues.push_back(s.values);
        } else {
            throw PackError(s.where + ": unknown statement " + s.keyword);
        }
    }
    // Without a total the timeline lasts one step a group.
    if (!totalGiven) total = int32_t(groups.size()) * 10;
    std::vector<uint8_t> out;
    PutInts(out, {total, int32_t(groups.size())});
    for (const Group& g : groups) {
        PutInts(out, {g.first, int32_t(g.keys.size())});
        for (const Keyframe& k : g.keys) PutInts(out, k);
    }
    PutInts(out, {int32_t(cues.size())});
    for (const auto& c : cues) PutInts(out, c);
    return out;
}

}  // namespace pack
