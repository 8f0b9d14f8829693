/*
 * Answers character questions from Lists by splitting a pair into high and low byte (0x8141 gives
 * 0x81 and 0x41); a wait character also sets WaitCharPending.
 */
#include "textwindow/CTextWin.h"

CTextWin::CTextWin() = default;
CTextWin::~CTextWin() { ClearGlyphCaches(); }

void CTextWin::ParseBreakLists(std::string_view rec2, std::string_view rec3, std::string_view rec4) {
    Lists.Parse(rec2, rec3, rec4);
}

int CTextWin::BreakClassOf(uint32_t pair) const { return Lists.BreakClassOf(uint8_t(pair >> 8), uint8_t(pair)); }

bool CTextWin::CheckWaitChar(uint32_t pair) {
    const bool wait = Lists.IsWaitChar(uint8_t(pair >> 8), uint8_t(pair));
    if (wait) WaitCharPending = 1;
    return wait;
}
