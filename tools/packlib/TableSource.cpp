/*
 * Holds the shared parts of the table writers and the choice between them. ParseTableSource turns
 * text into statements, Expect checks their value counts and PutInts writes ints as bytes.
 * CompileTable hands the unparsed source to the writer of the given letter.
 */
#include "tools/packlib/PackError.h"
#include "tools/packlib/SourceText.h"
#include "tools/packlib/TableWriters.h"

namespace pack {

std::vector<TableStatement> ParseTableSource(const std::string& source, const std::string& name) {
    std::vector<TableStatement> out;
    for (const SourceLine& line : MeaningfulLines(source)) {
        // MeaningfulLines removes only lines that begin with '#'; this cuts a comment that follows
        // the values. Without a '#', find gives npos and substr keeps the whole line.
        std::string text = line.text.substr(0, line.text.find('#'));
        std::string where = name + ":" + std::to_string(line.number);
        std::vector<std::string> words = SplitWords(text, where);
        if (words.empty()) continue;
        TableStatement s{words[0], {}, where};
        // Each word after the keyword must be a decimal int32, otherwise ParseInt throws with this
        // line's position.
        for (size_t i = 1; i < words.size(); ++i) s.values.push_back(ParseInt(words[i], where));
        out.push_back(std::move(s));
    }
    return out;
}

void Expect(const TableStatement& s, size_t n) {
    if (s.values.size() != n)
        throw PackError(s.where + ": " + s.keyword + " takes " + std::to_string(n) + " numbers");
}

void PutInts(std::vector<uint8_t>& out, const std::vector<int32_t>& values) {
    // Four bytes for each value, lowest first. The cast to unsigned keeps the bit pattern of
    // negative values: -2 becomes FE FF FF FF.
    for (int32_t v : values)
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(uint32_t(v) >> (8 * k)));
}

std::vector<uint8_t> CompileTable(char letter, const std::string& source, const std::string& name) {
    switch (letter) {
        case 'c': return CompileFrameList(source, name);
        case 'd': return CompileEntryTable(source, name);
        case 'e': return CompileClickableMap(source, name);
        case 'f': return CompileDisplayObjectTable(source, name);
        case 'p': return CompileAnimationTable(source, name);
        case 'm': return CompileKeyframeTable(source, name);
        case 'q': return CompileNumberTables(source, name);
        case 't': return CompileArrayTable(source, name);
        case 'v': return CompilePairList(source, name);
        case 'l': return CompileLayerList(source, name);
        case 'o': return CompileMaskPicture(source, name);
        default: throw PackError(name + ": no table writer for letter " + std::string(1, letter));
    }
}

}  // namespace pack
