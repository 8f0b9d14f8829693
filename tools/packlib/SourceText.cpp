/*
 * Reads source files and breaks their text into lines, words, numbers and Shift-JIS bytes.
 * MeaningfulLines drops blanks and comments, SplitWords cuts a line into words with quotes and
 * escapes still in place, and ParseInt or EscapedToCp932 converts a single piece. Failures are
 * thrown as PackError.
 */
#include "tools/packlib/SourceText.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tools/packlib/PackError.h"

namespace pack {

std::string Utf8ToCp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == iconv_t(-1)) throw PackError("iconv has no CP932");
    std::string out;
    char buffer[1024];
    char* src = const_cast<char*>(utf8.data());
    size_t left = utf8.size();
    // iconv moves src and left past what it has converted, so E2BIG only means that the buffer is
    // full and another round is due. Other errors close cd before the throw, as nothing else would
    // release it.
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, size_t(dst - buffer));
        if (r == size_t(-1) && errno != E2BIG) {
            iconv_close(cd);
            throw PackError("text has no Shift-JIS form: " + utf8);
        }
    }
    iconv_close(cd);
    return out;
}

std::string EscapedToCp932(const std::string& utf8) {
    std::string out, pending;
    auto flush = [&] {
        out += Utf8ToCp932(pending);
        pending.clear();
    };
    for (size_t i = 0; i < utf8.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (utf8[i] != '\\' || i + 1 == utf8.size()) {
            pending += utf8[i];
            continue;
        }
        char next = utf8[i + 1];
        if (next == '\\' || next == '"') {
            pending += next;
            ++i;
        } else if (next == 'x' && i + 3 < utf8.size() && std::isxdigit(uint8_t(utf8[i + 2])) &&
                   std::isxdigit(uint8_t(utf8[i + 3]))) {
            // Convert the text gathered so far before adding the raw byte, or the bytes would come
            // out in the wrong order. The raw byte must not pass through iconv, which could reject
            // it.
            flush();
            out += char(std::strtol(utf8.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            throw PackError("unknown escape in: " + utf8);
        }
    }
    flush();
    return out;
}

std::vector<SourceLine> MeaningfulLines(const std::string& source) {
    std::vector<SourceLine> lines;
    std::istringstream in(source);
    std::string line;
    // The number also counts the skipped lines, so messages point at the real line of the source.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        lines.push_back({number, line.substr(first)});
    }
    return lines;
}

std::vector<std::string> SplitWords(const std::string& line, const std::string& where) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        size_t start = i;
        if (line[i] == '"' || line[i] == '\'') {
            char quote = line[i++];
            while (i < line.size() && line[i] != quote) i += line[i] == '\\' ? 2 : 1;
            // A backslash skips two characters, so an escaped quote does not close the word. If
            // the backslash is last, i lands past the end, hence >= and not ==.
            if (i >= line.size()) throw PackError(where + ": unclosed quote");
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        }
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

int32_t ParseInt(const std::string& word, const std::string& where) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(word.c_str(), &end, 10);
    // end must reach the terminator, so 12a fails. 2147483648 fits long long and fails only at the
    // range test; errno catches what is too long even for that.
    if (word.empty() || *end != 0 || errno != 0 || v < INT32_MIN || v > INT32_MAX)
        throw PackError(where + ": not a number: " + word);
    return int32_t(v);
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PackError("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> ReadBinaryFile(const std::string& path) {
    std::string s = ReadTextFile(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

}  // namespace pack
