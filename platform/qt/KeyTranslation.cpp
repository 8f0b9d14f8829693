/*
 * Maps Qt key codes to virtual keys, by range where the codes run in step and by table elsewhere,
 * and packs the state bits of a key message. The two parts share no state.
 */
#include "platform/qt/KeyTranslation.h"

#include <Qt>

#include "platform/Messages.h"

namespace platform::qt {

uint32_t VirtualKeyFor(int key) {
    // Letters and digits share their codes with the virtual keys.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return uint32_t(key);
    // Both runs are consecutive, so the offset carries over: Qt::Key_F5 is Key_F1 + 4 and gives
    // VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + uint32_t(key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab under this code of its own.
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Alt: return VK_MENU;
        case Qt::Key_Pause: return VK_PAUSE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        default: return 0;
    }
}

constexpr uint32_t kAltBit = 1u << 29;
constexpr uint32_t kWasDownBit = 1u << 30;
constexpr uint32_t kReleaseBit = 1u << 31;

// The repeat count is fixed at 1; with alt and wasDown both set the word is 0x60000001.
intptr_t KeyDownData(bool alt, bool wasDown) {
    return intptr_t(1u | (alt ? kAltBit : 0) | (wasDown ? kWasDownBit : 0));
}

// A key being released was down before, so bit 30 is set as well: 0xC0000001 without Alt.
intptr_t KeyUpData(bool alt) { return intptr_t(1u | (alt ? kAltBit : 0) | kWasDownBit | kReleaseBit); }

}  // namespace platform::qt
