// Font enumeration and creation of the message window's class fonts, their
// four-times fonts and the ruby font.
#include <algorithm>

#include "platform/Platform.h"
#include "textwindow/CTextWin.h"

namespace {
const char kFontMissing[] = "フォントが見つかりませんでした。";
}  // namespace

// Keeps TrueType Shift-JIS faces and returns 1 for rejected ones too, because 0 would end the
// enumeration.
int EnumTextFontProc(const platform::FontFace& face, CTextWin& window) {
    if (face.fontType != platform::TRUETYPE_FONTTYPE || face.charSet != platform::SHIFTJIS_CHARSET) return 1;
    // A leading '@' marks the vertical-writing variant of a face. A full name that differs from
    // the face name, as a bold style has, is dropped too.
    if (face.fullName.empty() || face.fullName[0] == '@' || face.fullName != face.faceName) return 1;
    window.FaceNames.push_back(face.faceName);
    // Both lists grow together, so one index serves both. The height is only the size at
    // enumeration time; CreateFonts sets its own.
    window.LogFonts.push_back({window.FontSize, 0, face.charSet, face.faceName});
    return 1;
}

void CTextWin::EnumerateFonts() {
    if (FontsEnumerated) return;
    // Set before the loop, so a run that finds no font is not repeated and a second call cannot
    // add the faces twice.
    FontsEnumerated = 1;
    for (const platform::FontFace& face : Fonts.Enumerate())
        if (!EnumTextFontProc(face, *this)) break;
}

// An index out of range gives the first entry. LogFonts must not be empty here; CreateFonts uses
// its fallback font in that case.
const platform::LogFont& CTextWin::FontEntry(int32_t index) const {
    return index >= 0 && index < int32_t(LogFonts.size()) ? LogFonts[size_t(index)] : LogFonts.front();
}

int CTextWin::CreateFonts(platform::WindowHandle mainWindow) {
    auto fail = [&] {
        platform::MessageBox(mainWindow, kFontMissing, "", platform::MB_OK | platform::MB_ICONINFORMATION);
        return 0;
    };
    // No Japanese font: draw with any scalable font, after telling the player.
    platform::LogFont fallback;
    bool usingFallback = false;
    if (LogFonts.empty()) {
        const auto faces = Fonts.EnumerateFallback();
        if (faces.empty()) return fail();
        fallback = {FontSize, 0, faces.front().charSet, faces.front().faceName};
        usingFallback = true;
    }
    auto entry = [&](int32_t index) {
        platform::LogFont lf = usingFallback ? fallback : FontEntry(index);
        lf.height = FontSize;
        lf.width = 0;
        return lf;
    };

    const platform::LogFont lf0 = entry(FontIndex0);
    auto font0 = Fonts.Create(lf0);
    if (!font0) return fail();
    classFonts_[0].plain = std::move(font0);
    // Also makes the four-times font of class 0, which is why its pointer is tested below and the
    // loop starts at class 1. A FontSize of 24 gives LineHeight 24, CellWidth 23 and a four-times
    // height of 96.
    SetFontSize(lf0);
    AltFontSizeActive = 0;
    if (!classFonts_[0].fourTimes) return fail();

    const int32_t indices[3] = {FontIndex0, FontIndex1, FontIndex2};
    for (size_t c = 1; c < 3; ++c) {
        platform::LogFont lf = entry(indices[c]);
        auto plain = Fonts.Create(lf);
        if (!plain) return fail();
        classFonts_[c].plain = std::move(plain);
        lf.height = 4 * FontSize;
        auto fourTimes = Fonts.Create(lf);
        if (!fourTimes) return fail();
        classFonts_[c].fourTimes = std::move(fourTimes);
    }

    platform::LogFont ruby = lf0;
    ruby.height = std::max(1, FontSize / 3);  // a zero height would ask for no size at all
    auto rubyFont = Fonts.Create(ruby);
    if (!rubyFont) return fail();
    rubyFont_ = std::move(rubyFont);
    // With the fallback all fonts exist by now, yet the message is shown and the result is 0.
    return usingFallback ? fail() : 1;
}

void CTextWin::SetFontSize(const platform::LogFont& logFont) {
    LineHeight = logFont.height;
    CellWidth = logFont.height - 1;
    CreateScaledFont(logFont);
}

void CTextWin::CreateScaledFont(const platform::LogFont& logFont) {
    // The old font goes first; if Create yields none, the null pointer is what tells CreateFonts
    // of the failure.
    classFonts_[0].fourTimes.reset();
    platform::LogFont scaled = logFont;
    scaled.height = 4 * logFont.height;
    classFonts_[0].fourTimes = Fonts.Create(scaled);
}

void CTextWin::BuildColourTables() {
    // Tables 0 to 2 hold blue, green and red of the text colour, 3 to 5 those of the shadow, as
    // the colours stand at this call.
    const uint32_t colours[2] = {TextColour, ShadowColour};
    for (size_t i = 0; i < 2; ++i) {
        ColourTables[3 * i + 0] = MakeColourTable(BlueOf(colours[i]));
        ColourTables[3 * i + 1] = MakeColourTable(GreenOf(colours[i]));
        ColourTables[3 * i + 2] = MakeColourTable(RedOf(colours[i]));
    }
}

void CTextWin::ClearGlyphCaches() {
    for (GlyphCache& cache : caches_) cache.Clear();
}
