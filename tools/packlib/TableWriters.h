#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writers of the tables in the scene data file, each from a readable text:
// one statement a line, a keyword and decimal ints ('#' starts a comment).
namespace pack {

// A table statement: keyword, its ints and where it stands.
struct TableStatement {
    std::string keyword;
    std::vector<int32_t> values;
    std::string where;
};
std::vector<TableStatement> ParseTableSource(const std::string& source, const std::string& name);
// Throws PackError unless the statement has exactly n values.
void Expect(const TableStatement& s, size_t n);
void PutInts(std::vector<uint8_t>& out, const std::vector<int32_t>& values);

// 'd': base <id> <x> <y> ...; header <v0> <v1> <v2>; then per layout record
// "layout" followed by pic1 <id> <x> <y> <v>, pic2 <id> <x> <y>,
// rect <l> <t> <r> <b>, pic3 <id> <x> <y>.
std::vector<uint8_t> CompileEntryTable(const std::string& source, const std::string& name);
// 'f': cel <id>...; animated <n>...; state <x> <y> <layer> <blend>.
std::vector<uint8_t> CompileDisplayObjectTable(const std::string& source, const std::string& name);
// 'p': first <v>; picture <id>; group (starts a group);
// cmd <type> <picture> <x> <y> <count> <lower> <upper>; fallback <b0> <b1>.
std::vector<uint8_t> CompileAnimationTable(const std::string& source, const std::string& name);
// 'm': total <ms> (else 10 a group); group [<value>] starts a 10 ms step;
// key <object> <cel> <opacity> <x> <y> <mode> <animated>; repeat <n> copies
// the last group n times; tween <steps> <object> <cel> <x0> <y0> <opacity0>
// <x1> <y1> <opacity1> <mode> <animated> adds one group a step moving one
// object from the first pose to the second; under|over <n> <pose> adds a
// pose below or above the others in each of the last n groups; cue <object> <cel> <state>
// <action> <animated>.
std::vector<uint8_t> CompileKeyframeTable(const std::string& source, const std::string& name);
// 'c': frame <picture> <duration ms>, one statement per frame (at most 255;
// values 0..64769, written as two-byte base-254 numbers).
std::vector<uint8_t> CompileFrameList(const std::string& source, const std::string& name);
// 'q': table <K> starts a table; row <K values>.
std::vector<uint8_t> CompileNumberTables(const std::string& source, const std::string& name);
// 't': array <key> <values...>.
std::vector<uint8_t> CompileArrayTable(const std::string& source, const std::string& name);
// 'v': pair <type> <value>.
std::vector<uint8_t> CompilePairList(const std::string& source, const std::string& name);
// 'l': layers <n>...
std::vector<uint8_t> CompileLayerList(const std::string& source, const std::string& name);
// 'e' (and the system file's built-in maps): extra <n>; idle-objects,
// idle-cels, idle-states, objects <n>...; cancel <v>; further <a> <b>;
// mask <entry>; button <object> <left> <top> <right> <bottom> followed by
// its state0, state1, state2, auto <cel> <state>... pairs and value, scene,
// save-image, choice-blocked, default, sound, auto-rule <v>.
std::vector<uint8_t> CompileClickableMap(const std::string& source, const std::string& name);
// 'o': a clickable map's mask picture: size <w> <h> first, then
// background <code>, rect <code> <l> <t> <r> <b> and ellipse <code> <l> <t>
// <r> <b> in screen coordinates (codes 0..255; 255 where nothing is drawn).
std::vector<uint8_t> CompileMaskPicture(const std::string& source, const std::string& name);

// The writer of a letter; throws PackError for a letter without one.
std::vector<uint8_t> CompileTable(char letter, const std::string& source, const std::string& name);

}  // namespace pack
