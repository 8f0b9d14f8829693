#pragma once
#include <memory>
#include <string>
#include <vector>

#include "archives/SystemDefinitions.h"
#include "common/ScriptRecord.h"
#include "platform/FontText.h"
#include "textwindow/CTextWin.h"

// A message window with a stand-in font (a block of ink per character) and
// a 200 x 100 text area: cells 19 wide with an advance of 20, lines 24 apart,
// three lines a page. The reveal's full-line test fills ten characters a line.
namespace textfixture {

// By default the ink fills rows h / 4 to h - 1 and h / 2 columns of a cell;
// other fonts ink from row `top` over `width` columns.
class BlockFont : public platform::Font {
public:
    explicit BlockFont(int32_t h) : BlockFont(h, h / 4, h / 2) {}
    BlockFont(int32_t h, int32_t top, int32_t width) : h_(h), top_(top), width_(width) {}
    int32_t Height() const override { return h_; }
    void TextOut(const platform::TextTarget& t, int32_t x, int32_t y, std::string_view text,
                 uint32_t colour) const override {
        if (text.empty()) return;
        for (int32_t row = top_; row < h_; ++row)
            for (int32_t col = 0; col < width_; ++col) {
                const int32_t sx = x + col, sy = y + row;
                if (sx < 0 || sy < 0 || sx >= t.width || sy >= t.height) continue;
                uint8_t* px = t.bits + size_t(t.height - 1 - sy) * size_t(t.stride) + size_t(sx) * 3;
                px[0] = uint8_t(colour >> 16);
                px[1] = uint8_t(colour >> 8);
                px[2] = uint8_t(colour);
            }
    }

private:
    int32_t h_, top_, width_;
};

inline SystemDefinitions Definitions(int edge = 0, int spacingX = 1) {
    SystemDefinitions defs;
    for (auto [key, value] : {std::pair{"W:", 800}, {"H:", 600}, {"AL:", 0}, {"AT:", 0}, {"AR:", 200},
                              {"AB:", 100}, {"M:", 3}, {"NL:", 10}, {"NT:", 300}, {"NR:", 790}, {"NB:", 590},
                              {"NM:", 5}, {"F:", 20}, {"Y:", 4}, {"GM:", 0}})
        defs.Set(key, value);
    defs.Set("N:", edge);
    defs.Set("X:", spacingX);
    return defs;
}

inline void SetUpWindow(CTextWin& win, const SystemDefinitions& defs) {
    win.Fonts.Enumerate = [] {
        return std::vector<platform::FontFace>{{"Block", "Block", platform::TRUETYPE_FONTTYPE, 128}};
    };
    win.Fonts.Create = [](const platform::LogFont& lf) { return std::make_unique<BlockFont>(lf.height); };
    win.Setup(defs, "", "", "", 0);
    win.Shown = 1;
}

// Plain characters: "a".."z" become distinct two-byte codes 0x82 0x9F+i.
inline std::string Chars(const std::string& letters) {
    std::string out;
    for (char c : letters) {
        out += char(0x82);
        out += char(0x9F + (c - 'a'));
    }
    return out;
}

inline std::string Ruby(const std::string& ruby, const std::string& base) {
    std::string out = "\xFF\xFF";
    out += char(ruby.size());
    out += Chars(ruby);
    out += char(base.size());
    out += Chars(base);
    return out;
}

inline const std::string kLineEnd = "\xFE\xFE";

// A message record holding the plain text scrambled with key 0x5A.
inline ScriptRecord Message(const std::string& plain) {
    ScriptRecord r;
    r.text[0] = 'S';
    for (size_t i = 0; i < plain.size(); ++i) r.text[1 + i] = char(plain[i] ^ 0x5A);
    r.Length = int32_t(plain.size()) + 1;
    r.Key = 0x5A;
    return r;
}

}  // namespace textfixture
