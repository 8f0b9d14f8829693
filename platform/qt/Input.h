#pragma once
#include <cstdint>

#include "platform/Messages.h"

// Input messages made from native events go through here: stamped with the
// tick count and queued, except while a modal box blocks the windows.
namespace platform::qt {

void PostInput(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam, Point pt = {});

// Held while a modal box is open.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};
bool ModalOpen();

}  // namespace platform::qt
