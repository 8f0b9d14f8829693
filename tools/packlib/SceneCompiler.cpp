/*
 * Compiles a scene's text into its binary image: one body per line, each preceded by its 32-bit
 * length except for raw lines. A first pass numbers the lines and records where labels point, so
 * the second can resolve jumps forward as well as back. In the second pass the first word of a
 * line selects raw bytes, a message, an object line or a command. If the caller passes a
 * SceneFacts, jump targets, waits and warnings are noted there on the way; the image is the same
 * without it.
 */
#include "tools/packlib/SceneCompiler.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "common/CommandNames.h"
#include "tools/packlib/PackError.h"
#include "tools/packlib/SourceText.h"

namespace pack {

namespace {
constexpr size_t kMaxCommandBody = 1024;

// Commands that hold the script until the player or the clock lets it go,
// or that leave the scene (jumps and calls are counted when they name
// another scene).
bool WaitsOrLeaves(int code) {
    switch (code) {
        case 19: case 22: case 23: case 42: case 92: case 93: case 94: case 127: case 129: case 136:  // choices
        case 24: case 70:                                                                          // page ends
        case 28: case 36:                                                                          // clickable maps
        case 31: case 143: case 50: case 100: case 148:                                            // waits
        case 54: case 62: case 65: case 71: case 72: case 74: case 76: case 79: case 109: case 133:
            return true;
        default: return false;
    }
}
bool IsJumpOrCall(int code) { return code == 0 || code == 2 || code == 11; }
// Five bytes of header and at most 1023 bytes of text.
constexpr size_t kMaxMessageBody = 1028;

void Put32(std::vector<uint8_t>& out, int32_t v) {
    // Lowest byte first: 258 becomes 02 01 00 00. The cast to unsigned keeps the shifts well
    // defined for negative values.
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(uint32_t(v) >> (8 * k)));
}

void PutTagged(std::vector<uint8_t>& out, char tag, int32_t v) {
    out.push_back(uint8_t(tag));
    Put32(out, v);
}

// The first half-width character of a message's source text, or 0: the
// message window reads its text as two-byte characters, so one-byte letters
// pair up into wrong ones. Markup ({ | }), raw bytes (\xHH) and the
// number-slot escape n0..n9 (a pair of its own) are left out.
char32_t FirstHalfWidth(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t c = uint8_t(utf8[i]);
        if (c == '\\' && i + 1 < utf8.size() && utf8[i + 1] == 'x') {
            // May step past the end when the escape is cut short; the loop condition then ends the
            // scan.
            i += 4;
        } else if (c == '{' || c == '|' || c == '}') {
            ++i;
        } else if (c == 'n' && i + 1 < utf8.size() && std::isdigit(uint8_t(utf8[i + 1]))) {
            i += 2;
        } else if (c < 0x80) {
            // Any other one-byte character counts, blanks and digits included.
            return c;
        } else {
            // U+FF61..U+FF9F (half-width katakana) is EF BD A1..EF BE 9F.
            const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            if (c == 0xEF && i + 2 < utf8.size()) {
                // Joins the payload bits of the three bytes: EF BD A1 gives 0xF000 | 0xF40 | 0x21
                // = 0xFF61.
                const uint32_t code = ((c & 0x0Fu) << 12) | ((uint8_t(utf8[i + 1]) & 0x3Fu) << 6) |
                                      (uint8_t(utf8[i + 2]) & 0x3Fu);
                if (code >= 0xFF61 && code <= 0xFF9F) return code;
            }
            i += length;
        }
    }
    return 0;
}

struct Compiler {
    std::string name;
    // Label name without its @, mapped to the zero-based index of the line that follows it.
    std::map<std::string, int32_t> labels;
    // Null when the caller wants no facts. The const methods below may still write through it,
    // since only the pointer itself is const there.
    SceneFacts* facts = nullptr;

    std::string Where(int line) const { return name + ":" + std::to_string(line); }

    // The first character selects the form: "text" becomes a string, 'c' the number of one byte,
    // $5 an 'A' operand holding 5, @name the label's line index, and anything else a plain number.
    // The labels must be complete before this runs.
    void Operand(std::vector<uint8_t>& body, const std::string& w, const std::string& where) const {
        if (w[0] == '"') {
            AppendStringOperand(body, EscapedToCp932(w.substr(1, w.size() - 2)));
        } else if (w[0] == '\'') {
            std::string c = EscapedToCp932(w.substr(1, w.size() - 2));
            if (c.size() != 1) throw PackError(where + ": a quoted char must be one byte: " + w);
            // The cast keeps bytes above 0x7F positive; a plain char may be signed.
            PutTagged(body, 'N', uint8_t(c[0]));
        } else if (w[0] == '$') {
            PutTagged(body, 'A', ParseInt(w.substr(1), where));
        } else if (w[0] == '@') {
            auto it = labels.find(w.substr(1));
            if (it == labels.end()) throw PackError(where + ": unknown label " + w);
            PutTagged(body, 'N', it->second);
        } else {
            PutTagged(body, 'N', ParseInt(w, where));
        }
    }

    std::vector<uint8_t> Command(const std::vector<std::string>& words, size_t first, std::vector<uint8_t> body,
                                 const std::string& where) const {
        for (size_t i = first; i < words.size(); ++i) Operand(body, words[i], where);
        // The limit covers the whole body, including the prefix passed in: two bytes for obj,
        // seven for a command.
        if (body.size() > kMaxCommandBody) throw PackError(where + ": command line longer than 1024 bytes");
        return body;
    }

    // The body of one line, or the raw image bytes when raw is set.
    std::vector<uint8_t> Line(const SourceLine& line, bool& raw) const {
        std::string where = Where(line.number);
        std::vector<std::string> words = SplitWords(line.text, where);
        const std::string& head = words[0];
        raw = head == "raw";
        if (raw) {
            std::vector<uint8_t> bytes;
            for (size_t i = 1; i < words.size(); ++i) bytes.push_back(uint8_t(std::strtoul(words[i].c_str(), nullptr, 16)));
            return bytes;
        }
        // A message is cut from the raw line, because its text may hold blanks that splitting
        // would lose.
        if (head == "msg") return Message(line.text, where);
        if (head == "obj") return Command(words, 1, {'M', '$'}, where);
        int code;
        size_t first = 1;
        if (head == "cmd") {
            if (words.size() < 2) throw PackError(where + ": cmd needs a code");
            code = ParseInt(words[1], where);
            // The code itself takes up word 1, so the operands start one word later than after a
            // command name.
            first = 2;
        } else {
            code = commands::CodeOf(head);
            if (code == -2) throw PackError(where + ": unknown command " + head);
        }
        std::vector<uint8_t> body{'M', '#'};
        PutTagged(body, 'N', code);
        if (facts) Note(code, words, first, where);
        return Command(words, first, body, where);
    }

    void Note(int code, const std::vector<std::string>& words, size_t first, const std::string& where) const {
        if (WaitsOrLeaves(code)) facts->waitsOrLeaves = true;
        if (!IsJumpOrCall(code) || words.size() <= first) return;
        const std::string& scene = words[first];
        // Only a target written as a number can be checked. One held in a variable or given in
        // another form is not known until the scene runs, so it is passed over.
        if (scene.empty() || !(std::isdigit(uint8_t(scene[0])) || scene[0] == '-')) return;
        facts->targets.emplace_back(ParseInt(scene, where), where);
        facts->waitsOrLeaves = true;
    }

    std::vector<uint8_t> Message(const std::string& text, const std::string& where) const {
        // 3 is the length of "msg".
        size_t keyStart = text.find_first_not_of(" \t", 3);
        if (keyStart == std::string::npos) throw PackError(where + ": msg needs a key");
        size_t keyEnd = text.find_first_of(" \t", keyStart);
        // With nothing after the key, keyEnd is npos and substr stops at the end of the text.
        int32_t key = ParseInt(text.substr(keyStart, keyEnd - keyStart), where);
        if (key < 0 || key > 255) throw PackError(where + ": key outside 0..255");
        // One blank separates key and text; further blanks are part of the message.
        std::string body = keyEnd == std::string::npos ? "" : text.substr(keyEnd + 1);
        // Only a warning: the line is still compiled as written.
        if (facts && FirstHalfWidth(body) != 0)
            facts->warnings.push_back(where + ": message text has half-width characters; the message window " +
                                      "shows two-byte characters only, so write full-width ones (Ａ, not A)");
        std::vector<uint8_t> out = MessageBody(uint8_t(key), MessageTextToCp932(body, where));
        if (out.size() > kMaxMessageBody) throw PackError(where + ": message text longer than 1023 bytes");
        return out;
    }
};

// A lone @ or one followed by blanks and more words is no label. Callers cut trailing blanks off
// first.
bool IsLabel(const std::string& text) {
    return text.size() > 1 && text[0] == '@' && text.find_first_of(" \t") == std::string::npos;
}
}  // namespace

std::vector<uint8_t> MessageBody(uint8_t key, const std::string& sjis) {
    // The key is stored in the clear and each text byte is XORed with it: key 5 turns 0x41 into
    // 0x44, and key 0 leaves the text as it is.
    std::vector<uint8_t> out{'S', key, 0, 0, 0};
    for (char c : sjis) out.push_back(uint8_t(c) ^ key);
    return out;
}

void AppendStringOperand(std::vector<uint8_t>& out, const std::string& sjis) {
    if (sjis.size() > 255) throw PackError("string operand longer than 255 bytes");
    // The length serves as the XOR key too and must fit one byte. "AB" becomes 'S', 2, three
    // zeros, 0x43, 0x40.
    uint8_t L = uint8_t(sjis.size());
    out.insert(out.end(), {'S', L, 0, 0, 0});
    for (char c : sjis) out.push_back(uint8_t(c) ^ L);
}

std::vector<uint8_t> CompileScene(const std::string& source, const std::string& name) {
    return CompileScene(source, name, nullptr);
}

std::vector<uint8_t> CompileScene(const std::string& source, const std::string& name, SceneFacts* facts) {
    Compiler compiler{name, {}, facts};
    std::vector<SourceLine> lines = MeaningfulLines(source);
    // Counts the lines that produce output, raw ones included. In the sequence msg, @loop, cmd the
    // label gets index 1, the position of the cmd line.
    int32_t index = 0;
    for (const SourceLine& line : lines) {
        std::string label = line.text.substr(0, line.text.find_last_not_of(" \t") + 1);
        if (!IsLabel(label)) {
            ++index;
            continue;
        }
        if (!compiler.labels.emplace(label.substr(1), index).second)
            throw PackError(compiler.Where(line.number) + ": label defined twice: " + label);
    }
    std::vector<uint8_t> image;
    for (const SourceLine& line : lines) {
        // Must be the same test as in the first pass; if the two disagreed on a line, the labels
        // after it would point to the wrong place.
        if (IsLabel(line.text.substr(0, line.text.find_last_not_of(" \t") + 1))) continue;
        bool raw = false;
        std::vector<uint8_t> body = compiler.Line(line, raw);
        // Raw bytes go in without a length, so a raw line has to supply any framing itself.
        if (!raw) Put32(image, int32_t(body.size()));
        image.insert(image.end(), body.begin(), body.end());
    }
    return image;
}

}  // namespace pack
