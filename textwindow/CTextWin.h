#pragma once
#include <cstdint>

#include "common/CData.h"
#include "common/ScriptRecord.h"

class CDraw;

// The message window: lays message lines out page by page and reveals them.
class CTextWin : public CData {
public:
    CTextWin();
    ~CTextWin() override;

    void SaveState() override;
    void LoadState() override;

    // Reveals the line's text; 0 once all of it is out.
    int RevealMessage(CDraw& draw, uintptr_t window, ScriptRecord& line, uint32_t frameTime);
    void BeginPageWait();

    bool PageWaitOn() const { return pageWait_ != 0; }
    bool HoldsText() const { return false; }

    uint32_t TextColour = 0;
    uint32_t ShadowColour = 0;

    // ---- read and written by the script executive ----
    int32_t RevealPos = 0;   // reveal position in the current line
    int32_t SkipReveal = 0;  // text shown at once while key skipping

private:
    int pageWait_ = 0;
};
