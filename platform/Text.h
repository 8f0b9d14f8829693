#pragma once
#include <string>

// Conversion between the engine's Shift-JIS (code page 932) and UTF-8, used
// by backends at their edge. Bytes that do not convert become U+FFFD / '?'.
namespace platform {
std::string SjisToUtf8(const std::string& sjis);
std::string Utf8ToSjis(const std::string& utf8);
}  // namespace platform
