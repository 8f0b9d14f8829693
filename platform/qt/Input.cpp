/*
 * Counts the open modal scopes and, while the count is above zero, drops input messages for good
 * instead of queuing them.
 */
#include "platform/qt/Input.h"

#include "platform/MessageQueue.h"
#include "platform/Platform.h"

namespace platform::qt {

// A count, so nested scopes keep blocking until the outermost one ends.
static int g_modalDepth = 0;

ModalScope::ModalScope() { ++g_modalDepth; }
ModalScope::~ModalScope() { --g_modalDepth; }
bool ModalOpen() { return g_modalDepth > 0; }

void PostInput(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam, Point pt) {
    if (ModalOpen() || !window) return;
    ThreadQueue().Post(Message{window, message, wParam, lParam, GetTickCount(), pt});
}

}  // namespace platform::qt
