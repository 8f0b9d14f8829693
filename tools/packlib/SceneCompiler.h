#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pack {

// Compiles one scene from its text form into the scene image the engine
// splits into records (an int32 length, then the body, per line):
//   msg <key> <text>        a message line, text scrambled with the key;
//                           {base|ruby} in the text is a ruby group
//   <CommandName> <ops...>  a command line 'M' '#' with the code as 'N'
//   cmd <code> <ops...>     the same by number
//   obj <ops...>            a display-object line 'M' '$'
//   raw <hex bytes...>      these bytes as they are, written into the image
//   @label                  names the index of the next emitted line
// Operands: 12 or -3 ('N'), 'c' ('N', the character), $5 ('A', variable 5),
// "text" ('S', scrambled with its length), @label ('N', the line index).
// name is used in error messages.
std::vector<uint8_t> CompileScene(const std::string& source, const std::string& name);

// What the packer's checks learn from a scene while compiling it.
struct SceneFacts {
    // Scenes named by jumps and calls with a literal scene number, each with
    // the file and line that names it.
    std::vector<std::pair<int32_t, std::string>> targets;
    // The scene waits for the player or the clock somewhere (a page end, a
    // timed wait, an input branch, a choice, a clickable map, a screen of
    // its own), or leaves for another scene.
    bool waitsOrLeaves = false;
    // Traps that still compile, each with its file and line.
    std::vector<std::string> warnings;
};
std::vector<uint8_t> CompileScene(const std::string& source, const std::string& name, SceneFacts* facts);

// Message text of the scene text form to Shift-JIS: the escapes of
// EscapedToCp932, and {base|ruby} for a ruby group (the base and the reading
// double-byte characters, the reading 1..127 and the base 0..127 of them; a
// literal brace is \x7B). Text without braces converts as EscapedToCp932.
std::string MessageTextToCp932(const std::string& utf8, const std::string& where);

// The body of a message line: 'S', key, three zero bytes, then the
// Shift-JIS text XOR key.
std::vector<uint8_t> MessageBody(uint8_t key, const std::string& sjis);
// An 'S' string operand: tag, length L, three zero bytes, payload XOR L.
void AppendStringOperand(std::vector<uint8_t>& out, const std::string& sjis);

}  // namespace pack
