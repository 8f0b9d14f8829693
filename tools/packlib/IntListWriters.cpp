// 'q', 't', 'v' and 'l': the script tables, the array contents, the pair
// list of the special list screen and the hidden-layer list.
#include <array>

#include "tools/packlib/PackError.h"
#include "tools/packlib/TableWriters.h"

namespace pack {

namespace {
[[noreturn]] void Unknown(const TableStatement& s) { throw PackError(s.where + ": unknown statement " + s.keyword); }
}  // namespace

std::vector<uint8_t> CompileNumberTables(const std::string& source, const std::string& name) {
    struct Table {
        int32_t k;
        std::vector<int32_t> values;
    };
    std::vector<Table> tables;
    for (const TableStatement& s : ParseTableSource(source, name)) {
        if (s.keyword == "table") {
            Expect(s, 1);
            if (s.values[0] < 0) throw PackError(s.where + ": a row length cannot be negative");
            tables.push_back({s.values[0], {}});
        } else if (s.keyword == "row") {
            if (tables.empty()) throw PackError(s.where + ": row before any table");
            Expect(s, size_t(tables.back().k));
            tables.back().values.insert(tables.back().values.end(), s.values.begin(), s.values.end());
        } else {
            Unknown(s);
        }
    }
    std::vector<uint8_t> out;
    PutInts(out, {int32_t(tables.size())});
    for (const Table& t : tables) {
        int32_t rows = t.k ? int32_t(t.values.size()) / t.k : 0;
        PutInts(out, {t.k, rows});
        PutInts(out, t.values);
    }
    return out;
}

std::vector<uint8_t> CompileArrayTable(const std::string& source, const std::string& name) {
    std::vector<TableStatement> arrays;
    for (const TableStatement& s : ParseTableSource(source, name)) {
        if (s.keyword != "array") Unknown(s);
        if (s.values.empty()) throw PackError(s.where + ": array needs its key");
        arrays.push_back(s);
    }
    std::vector<uint8_t> out;
    PutInts(out, {int32_t(arrays.size())});
    for (const TableStatement& a : arrays) {
        PutInts(out, {int32_t(a.values.size() - 1), a.values[0]});
        PutInts(out, std::vector<int32_t>(a.values.begin() + 1, a.values.end()));
    }
    return out;
}

// `pair <type> <value>` as it stands, or the special list screen's layout:
// `item <normal> <hover> <detail> <condition variable>` (at most 29, listed
// in order), `background <picture>` and `close <picture>`. The layout is
// written as the 89 picture numbers of type 0 (29 normal, 29 hover, 29
// detail, background, close; -1 where the text names none), then one
// type-2 pair per item, then the plain pairs.
std::vector<uint8_t> CompilePairList(const std::string& source, const std::string& name) {
    constexpr size_t kItems = 29;
    std::vector<int32_t> plain;
    std::vector<std::array<int32_t, 4>> items;
    int32_t background = -1, close = -1;
    bool layout = false;
    for (const TableStatement& s : ParseTableSource(source, name)) {
        if (s.keyword == "pair") {
            Expect(s, 2);
            plain.insert(plain.end(), s.values.begin(), s.values.end());
        } else if (s.keyword == "item") {
            Expect(s, 4);
            if (items.size() == kItems) throw PackError(s.where + ": the list holds at most 29 items");
            items.push_back({s.values[0], s.values[1], s.values[2], s.values[3]});
            layout = true;
        } else if (s.keyword == "background" || s.keyword == "close") {
            Expect(s, 1);
            (s.keyword == "close" ? close : background) = s.values[0];
            layout = true;
        } else {
            Unknown(s);
        }
    }
    std::vector<int32_t> pairs;
    if (layout) {
        for (size_t column = 0; column < 3; ++column)
            for (size_t k = 0; k < kItems; ++k) pairs.insert(pairs.end(), {0, k < items.size() ? items[k][column] : -1});
        pairs.insert(pairs.end(), {0, background, 0, close});
        for (const auto& item : items) pairs.insert(pairs.end(), {2, item[3]});
    }
    pairs.insert(pairs.end(), plain.begin(), plain.end());
    std::vector<uint8_t> out;
    PutInts(out, {int32_t(pairs.size() / 2)});
    PutInts(out, pairs);
    return out;
}

std::vector<uint8_t> CompileLayerList(const std::string& source, const std::string& name) {
    std::vector<int32_t> layers;
    for (const TableStatement& s : ParseTableSource(source, name)) {
        if (s.keyword != "layers") Unknown(s);
        layers.insert(layers.end(), s.values.begin(), s.values.end());
    }
    std::vector<uint8_t> out;
    PutInts(out, layers);
    return out;
}

}  // namespace pack
