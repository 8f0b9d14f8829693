/*
 * Both conversions share one iconv loop, which drains its input through a 1 KB stack buffer; they
 * differ only in code pages and replacement text.
 */
#include "platform/Text.h"

#include <iconv.h>

#include <cerrno>

namespace platform {

static std::string Convert(const std::string& in, const char* to, const char* from, const char* bad) {
    // When iconv cannot open the pair of code pages, the text comes back unconverted.
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return in;
    std::string out;
    char buffer[1024];
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, size_t(dst - buffer));
        if (r == size_t(-1)) {
            // E2BIG only means the buffer is full: iconv has advanced src and left, so the next
            // pass resumes there.
            if (errno == E2BIG) continue;
            out += bad;  // an invalid or cut-off sequence: skip one byte
            ++src;
            --left;
        }
    }
    iconv_close(cd);
    return out;
}

std::string SjisToUtf8(const std::string& sjis) { return Convert(sjis, "UTF-8", "CP932", "\xEF\xBF\xBD"); }
std::string Utf8ToSjis(const std::string& utf8) { return Convert(utf8, "CP932", "UTF-8", "?"); }

}  // namespace platform
