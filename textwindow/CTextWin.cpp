#include "textwindow/CTextWin.h"

CTextWin::CTextWin() = default;
CTextWin::~CTextWin() = default;

// The text-window state block comes with the save code.
void CTextWin::SaveState() { BeginWrite(); }
void CTextWin::LoadState() { BeginRead(); }

// Text reveal comes with the message window; until then every line is out.
int CTextWin::RevealMessage(CDraw&, uintptr_t, ScriptRecord&, uint32_t) { return 0; }
void CTextWin::BeginPageWait() {}
