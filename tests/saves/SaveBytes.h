#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

// Little-endian int32 fields and counted texts, as save files hold them.
namespace savebytes {

inline std::string Ints(std::initializer_list<int32_t> values) {
    std::string out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) out += char(uint32_t(v) >> (8 * i) & 0xFF);
    return out;
}
inline std::string Counted(const std::string& bytes) { return Ints({int32_t(bytes.size())}) + bytes; }

// A whole image: version, thumbnail, title, text and the nine blocks.
inline std::string Image(int32_t version, const std::string& thumbnail, const std::string& title,
                         const std::string& text, const std::string (&blocks)[9]) {
    std::string out = Ints({version}) + Counted(thumbnail) + Counted(title) + Counted(text);
    for (const std::string& b : blocks) out += Counted(b);
    return out;
}

}  // namespace savebytes
