#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pack {

// A picture entry (category 'b', and the rule and mask pictures) from a
// source file, by the entry's kind:
//   'a' the masked format, from a PNG (its alpha picks raw, masked or
//       masked with partial alpha);
//   'b' a picture file the platform's loader reads (BMP on every backend),
//       stored as it is;
//   'c' a PNG, stored as 8-bit RGB when opaque, else RGBA, whatever its
//       source colour type, depth or interlacing.
// Throws PackError when the source cannot be used.
std::vector<uint8_t> PictureEntry(char kind, const std::vector<uint8_t>& source, const std::string& where);
// A rule picture (category 'n') from a grey PNG of the screen's size.
std::vector<uint8_t> RulePictureEntry(const std::vector<uint8_t>& source, const std::string& where);

}  // namespace pack
