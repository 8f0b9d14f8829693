#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The text layer: font enumeration, font creation and aliased text output
// into 24-bit bitmaps. Built once on fontconfig and FreeType, so every backend
// draws the same pixels. Names and text are Shift-JIS (code page 932).
namespace platform {

enum : int32_t {
    TRUETYPE_FONTTYPE = 4,  // a scalable outline font
    ANSI_CHARSET = 0,
    SHIFTJIS_CHARSET = 128,
};

// One enumerated font, as the engine's font callback sees it.
struct FontFace {
    std::string faceName;  // family name (the Japanese one when the font has it)
    std::string fullName;  // name of the face; equal to faceName for the regular style
    int32_t fontType = TRUETYPE_FONTTYPE;
    int32_t charSet = SHIFTJIS_CHARSET;
};

// What a font is created from: the cell height in pixels, the width (0: the
// font's own proportions), the character set and the face name.
struct LogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t charSet = SHIFTJIS_CHARSET;
    std::string faceName;
};

// A writable 24-bit bitmap: blue, green, red bytes, rows bottom-up.
struct TextTarget {
    uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // bytes from one row to the next
};

// A created font. Text is drawn from the top-left corner of its character
// cell, whose height is the font's height (ascent + descent).
class Font {
public:
    virtual ~Font() = default;
    virtual int32_t Height() const = 0;
    // Draws Shift-JIS text in colour (0x00BBGGRR) with a transparent
    // background. Every pixel is either exactly the colour or untouched; the
    // part outside the bitmap is clipped; text that does not convert draws
    // nothing.
    virtual void TextOut(const TextTarget& target, int32_t x, int32_t y, std::string_view sjis,
                         uint32_t colour) const = 0;
};

// The scalable fonts that can show Japanese, regular style only, one per
// family, ordered by name (the same order on every run).
std::vector<FontFace> EnumerateFonts();
// Every scalable font, regular style only, in the same order: the fallback
// when no Japanese font is installed.
std::vector<FontFace> EnumerateScalableFonts();
// Null when no scalable font of that face name is installed.
std::unique_ptr<Font> CreateFont(const LogFont& logFont);

}  // namespace platform
