// Message text with ruby groups: {base|ruby} in the source becomes the
// group 0xFF 0xFF, r, ruby pairs, b, base pairs of a message line.
#include "tools/packlib/PackError.h"
#include "tools/packlib/SceneCompiler.h"
#include "tools/packlib/SourceText.h"

namespace pack {

namespace {
constexpr size_t kMaxRubyPairs = 127;

// The pair count of a group part; throws unless it is whole pairs.
size_t PairCount(const std::string& sjis, const std::string& part, const std::string& where) {
    if (sjis.size() % 2 != 0) throw PackError(where + ": ruby " + part + " must be double-byte characters");
    if (sjis.size() / 2 > kMaxRubyPairs) throw PackError(where + ": ruby " + part + " longer than 127 characters");
    return sjis.size() / 2;
}

std::string RubyGroup(const std::string& group, const std::string& where) {
    const size_t bar = group.find('|');
    if (bar == std::string::npos) throw PackError(where + ": ruby group {" + group + "} needs base|ruby");
    const std::string base = EscapedToCp932(group.substr(0, bar));
    const std::string ruby = EscapedToCp932(group.substr(bar + 1));
    const size_t b = PairCount(base, "base", where);
    const size_t r = PairCount(ruby, "reading", where);
    if (r == 0) throw PackError(where + ": ruby group {" + group + "} has an empty reading");
    std::string out{char(0xFF), char(0xFF), char(r)};
    out += ruby;
    out += char(b);
    out += base;
    return out;
}
}  // namespace

std::string MessageTextToCp932(const std::string& utf8, const std::string& where) {
    std::string out;
    size_t at = 0;
    while (at < utf8.size()) {
        const size_t open = utf8.find('{', at);
        out += EscapedToCp932(utf8.substr(at, open == std::string::npos ? std::string::npos : open - at));
        if (open == std::string::npos) break;
        const size_t close = utf8.find('}', open);
        if (close == std::string::npos) throw PackError(where + ": ruby group without its closing }");
        out += RubyGroup(utf8.substr(open + 1, close - open - 1), where);
        at = close + 1;
    }
    return out;
}

}  // namespace pack
