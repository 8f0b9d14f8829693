/*
 * Font names are looked up through fontconfig, and the matching files are opened and rasterised by
 * FreeType. Enumeration filters faces to the regular style and names them in Shift-JIS; CreateFont
 * takes such a name back to UTF-8 and opens the first usable file. The resulting font scales its
 * face once at construction, then TextOut converts text to code points and copies each glyph's
 * one-bit picture into the target. Fonts and running enumerations share one FontLibrary through
 * shared pointers, so it outlives each face opened from it.
 */
#include "platform/FontText.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/Text.h"

namespace platform {
namespace {

// FreeType and a reference to the process-wide fontconfig configuration,
// alive while any font or enumeration uses them. Sharing it with the toolkit
// (which loads the same configuration for its own fonts) reads the
// configuration files and font caches once at start-up instead of twice;
// the reference keeps our configuration alive should the toolkit replace
// the current one.
class FontLibrary {
public:
    FontLibrary() {
        // Null marks the failure for Ok() and keeps the destructor from releasing a library that
        // never started.
        if (FT_Init_FreeType(&ft_) != 0) ft_ = nullptr;
        // A null argument asks fontconfig for its current configuration, which is loaded first if
        // there is none yet.
        config_ = FcConfigReference(nullptr);
    }
    ~FontLibrary() {
        if (config_) FcConfigDestroy(config_);
        if (ft_) FT_Done_FreeType(ft_);
    }
    // A copy would release the same FreeType library and configuration reference twice.
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool Ok() const { return ft_ && config_; }
    FT_Library Ft() const { return ft_; }
    FcConfig* Config() const { return config_; }

    // The static pointer is weak, so it does not keep the library alive by itself. Once the last
    // font or enumeration lets go, the library is destroyed and the next call builds a new one.
    static std::shared_ptr<FontLibrary> Acquire() {
        static std::weak_ptr<FontLibrary> shared;
        std::shared_ptr<FontLibrary> library = shared.lock();
        if (!library) {
            library = std::make_shared<FontLibrary>();
            shared = library;
        }
        return library;
    }

private:
    FT_Library ft_ = nullptr;
    FcConfig* config_ = nullptr;
};

struct FontFile {
    std::string path;
    int index = 0;
    // Orders by path, then by face index within a collection file, so CreateFont tries candidates
    // in the same order whatever order fontconfig lists them in.
    bool operator<(const FontFile& o) const { return std::tie(path, index) < std::tie(o.path, o.index); }
};

bool IsRegularStyle(FcPattern* p) {
    FcBool variable = FcFalse;
    // A variable pattern describes a range of styles rather than one face, so it is turned away
    // before its weight is read.
    if (FcPatternGetBool(p, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) return false;
    // These defaults stand when a property is absent, so a font that states no weight, slant or
    // width counts as regular.
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
    FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(p, FC_SLANT, 0, &slant);
    FcPatternGetInteger(p, FC_WIDTH, 0, &width);
    return slant == FC_SLANT_ROMAN && weight >= FC_WEIGHT_BOOK && weight <= FC_WEIGHT_REGULAR &&
           width == FC_WIDTH_NORMAL;
}

// The family name in Japanese when the font carries one, else its first.
std::string FamilyName(FcPattern* p) {
    FcChar8* first = nullptr;
    for (int i = 0;; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(p, FC_FAMILY, i, &family) != FcResultMatch) break;
        if (i == 0) first = family;
        FcChar8* lang = nullptr;
        // Names and their languages are parallel lists sharing index i. Comparing two characters
        // also accepts a tag such as ja-JP.
        if (FcPatternGetString(p, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
            std::strncmp(reinterpret_cast<const char*>(lang), "ja", 2) == 0)
            return reinterpret_cast<const char*>(family);
    }
    return first ? reinterpret_cast<const char*>(first) : std::string();
}

// Lists the regular scalable faces matching the pattern's family and language.
template <typename Visit>
void ListFaces(FcConfig* config, const char* familyUtf8, bool japaneseOnly, Visit visit) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (familyUtf8) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8));
    FcLangSet* langs = nullptr;
    if (japaneseOnly) {
        langs = FcLangSetCreate();
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
        FcPatternAddLangSet(pattern, FC_LANG, langs);
    }
    // The listed patterns carry only the properties named here, so anything a visitor or
    // IsRegularStyle reads must be in this set.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                                            FC_VARIABLE, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    if (set) {
        // The patterns belong to the set and die with it below, so a visitor must copy any string
        // it wants to keep.
        for (int i = 0; i < set->nfont; ++i)
            if (IsRegularStyle(set->fonts[i])) visit(set->fonts[i]);
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    // The pattern holds its own copy of the language set, so this one has to be freed separately.
    if (langs) FcLangSetDestroy(langs);
    FcPatternDestroy(pattern);
}

std::vector<FontFace> Enumerate(bool japaneseOnly) {
    std::shared_ptr<FontLibrary> library = FontLibrary::Acquire();
    if (!library->Ok()) return {};
    std::map<std::string, FontFace> byName;  // sorted by the Shift-JIS name bytes
    ListFaces(library->Config(), nullptr, japaneseOnly, [&](FcPattern* p) {
        std::string utf8 = FamilyName(p);
        std::string sjis = Utf8ToSjis(utf8);
        // The name must survive the round trip because CreateFont converts it back to UTF-8 to
        // find the family; a name changed on the way would match nothing.
        if (utf8.empty() || SjisToUtf8(sjis) != utf8) return;  // not nameable in code page 932
        FontFace face;
        face.faceName = face.fullName = sjis;
        face.charSet = japaneseOnly ? SHIFTJIS_CHARSET : ANSI_CHARSET;
        // A name already present keeps its first entry, which leaves one face per family even when
        // several files carry it.
        byName.emplace(sjis, face);
    });
    std::vector<FontFace> faces;
    for (auto& [name, face] : byName) faces.push_back(face);
    return faces;
}

// Shift-JIS to UTF-32 code points; empty when any byte does not convert.
std::u32string ToCodePoints(std::string_view sjis) {
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == iconv_t(-1)) return {};
    // One code point per input byte is the most that can come out, since a character takes one or
    // two bytes, so the buffer cannot run short.
    std::u32string out(sjis.size(), U'\0');
    char* src = const_cast<char*>(sjis.data());
    size_t left = sjis.size();
    char* dst = reinterpret_cast<char*>(out.data());
    size_t room = out.size() * sizeof(char32_t);
    size_t r = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    if (r == size_t(-1) || left != 0) return {};
    // Unused bytes in room give the surplus: two double-byte characters reserve 16 bytes, write 8
    // and leave 8, so the length drops from 4 to 2.
    out.resize(out.size() - room / sizeof(char32_t));
    return out;
}

class FreeTypeFont : public Font {
public:
    FreeTypeFont(std::shared_ptr<FontLibrary> library, FT_Face face, int32_t height)
        : library_(std::move(library)), face_(face), height_(height) {
        SizeToCell();
    }
    // The body runs before library_ is released, so the face is gone before its FreeType library
    // can be.
    ~FreeTypeFont() override { FT_Done_Face(face_); }

    int32_t Height() const override { return height_; }

    void TextOut(const TextTarget& target, int32_t x, int32_t y, std::string_view sjis,
                 uint32_t colour) const override {
        int32_t pen = x;
        for (char32_t cp : ToCodePoints(sjis)) {
            FT_UInt glyph = FT_Get_Char_Index(face_, cp);
            // A character the font lacks, or a glyph that fails to load, draws nothing and does
            // not move the pen. Mono rendering gives the one-bit pictures DrawMono requires.
            if (glyph != 0 && FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
                const FT_GlyphSlot slot = face_->glyph;
                // The baseline lies ascent_ below the top of the cell, and bitmap_top counts
                // upwards from it, hence the subtraction.
                DrawMono(target, pen + slot->bitmap_left, y + ascent_ - slot->bitmap_top, slot->bitmap, colour);
                // Advances are in 1/64 pixel, so 640 moves the pen 10 pixels. The slot is reused
                // by the next load and must be read before then.
                pen += int32_t(slot->advance.x >> 6);
            }
        }
    }

private:
    // Scales the face so that its Windows ascent + descent span the height.
    void SizeToCell() {
        // The face's descender is normally negative, below the baseline, so it is negated to give
        // a height.
        double ascent = face_->ascender, descent = -face_->descender;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        // FreeType marks a missing OS/2 table with version 0xFFFF; the face's own metrics then
        // stay in use.
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            ascent = os2->usWinAscent;
            descent = os2->usWinDescent;
        }
        double cell = ascent + descent;
        if (cell <= 0) cell = ascent = face_->units_per_EM;
        // With height 24, 1000 units per em, ascent 900 and descent 300, the cell is 1200 units,
        // the em becomes 20 pixels and ascent_ becomes 18.
        double ppem = height_ * face_->units_per_EM / cell;
        // The size is in 1/64 point, and at 72 dpi a point is one pixel. The zero width means the
        // same as the height.
        FT_Set_Char_Size(face_, 0, FT_F26Dot6(std::lround(ppem * 64)), 72, 72);
        ascent_ = int32_t(std::lround(height_ * ascent / cell));
    }

    static void DrawMono(const TextTarget& t, int32_t left, int32_t top, const FT_Bitmap& bitmap, uint32_t colour) {
        if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || !t.bits) return;
        const uint8_t b = uint8_t(colour >> 16), g = uint8_t(colour >> 8), r = uint8_t(colour);
        const int32_t pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
        for (int32_t row = 0; row < int32_t(bitmap.rows); ++row) {
            const int32_t sy = top + row;
            if (sy < 0 || sy >= t.height) continue;
            // With a negative pitch the picture's top row is read from the end of the buffer.
            const int32_t memRow = bitmap.pitch < 0 ? int32_t(bitmap.rows) - 1 - row : row;
            const uint8_t* bits = bitmap.buffer + size_t(memRow) * size_t(pitch);
            // Target rows are bottom-up, so in a bitmap 100 high, screen row 0 is memory row 99.
            uint8_t* line = t.bits + size_t(t.height - 1 - sy) * size_t(t.stride);
            for (int32_t col = 0; col < int32_t(bitmap.width); ++col) {
                const int32_t sx = left + col;
                // The leftmost pixel is the high bit of each byte: column 10 is tested in byte 1
                // with mask 0x20.
                if (sx < 0 || sx >= t.width || !(bits[col >> 3] & (0x80 >> (col & 7)))) continue;
                uint8_t* px = line + size_t(sx) * 3;
                px[0] = b;
                px[1] = g;
                px[2] = r;
            }
        }
    }

    std::shared_ptr<FontLibrary> library_;
    FT_Face face_;
    int32_t height_;
    int32_t ascent_ = 0;
};

}  // namespace

std::vector<FontFace> EnumerateFonts() { return Enumerate(true); }
std::vector<FontFace> EnumerateScalableFonts() { return Enumerate(false); }

std::unique_ptr<Font> CreateFont(const LogFont& logFont) {
    if (logFont.height <= 0 || logFont.faceName.empty()) return nullptr;
    std::shared_ptr<FontLibrary> library = FontLibrary::Acquire();
    if (!library->Ok()) return nullptr;
    std::string utf8 = SjisToUtf8(logFont.faceName);
    std::vector<FontFile> files;
    // The search is not limited to Japanese fonts, so names from either enumeration can be found.
    ListFaces(library->Config(), utf8.c_str(), false, [&](FcPattern* p) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) return;
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        files.push_back({reinterpret_cast<const char*>(file), index});
    });
    std::sort(files.begin(), files.end());
    for (const FontFile& file : files) {
        FT_Face face = nullptr;
        if (FT_New_Face(library->Ft(), file.path.c_str(), file.index, &face) != 0) continue;
        // The new font takes over the face and frees it in its destructor; a face that is not
        // scalable is freed here and the next file tried.
        if (FT_IS_SCALABLE(face)) return std::make_unique<FreeTypeFont>(library, face, logFont.height);
        FT_Done_Face(face);
    }
    return nullptr;
}

}  // namespace platform
