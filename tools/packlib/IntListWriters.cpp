// 'q', 't', 'v' and 'l': the script tables, the array contents, the pair
// list of the special list screen and the hidden-layer list.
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

std::vector<uint8_t> CompilePairList(const std::string& source, const std::string& name) {
    std::vector<int32_t> pairs;
    for (const TableStatement& s : ParseTableSource(source, name)) {
        if (s.keyword != "pair") Unknown(s);
        Expect(s, 2);
        pairs.insert(pairs.end(), s.values.begin(), s.values.end());
    }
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
