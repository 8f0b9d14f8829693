// 'c': frame lists of frame animations.
#include "tools/packlib/PackError.h"
#include "tools/packlib/TableWriters.h"

namespace pack {

namespace {
// The largest number two bytes hold: high 254 (255 counts 0), low 253.
constexpr int32_t kMaxBase254 = 254 * 254 + 253;
constexpr size_t kMaxFrames = 255;
constexpr size_t kFrameListHeader = 4;  // the count and three spare bytes

void PutBase254(std::vector<uint8_t>& out, int32_t value) {
    out.push_back(uint8_t(value / 254));
    out.push_back(uint8_t(value % 254));
}
}  // namespace

std::vector<uint8_t> CompileFrameList(const std::string& source, const std::string& name) {
    // The count byte is filled in at the end.
    std::vector<uint8_t> out(kFrameListHeader, 0);
    size_t count = 0;
    for (const TableStatement& s : ParseTableSource(source, name)) {
        if (s.keyword != "frame") throw PackError(s.where + ": unknown statement " + s.keyword);
        Expect(s, 2);
        for (int32_t v : s.values)
            if (v < 0 || v > kMaxBase254) throw PackError(s.where + ": frame value outside 0..64769");
        if (++count > kMaxFrames) throw PackError(s.where + ": more than 255 frames");
        PutBase254(out, s.values[0]);
        out.push_back(0);
        PutBase254(out, s.values[1]);
        out.push_back(0);
    }
    out[0] = uint8_t(count);
    return out;
}

}  // namespace pack
