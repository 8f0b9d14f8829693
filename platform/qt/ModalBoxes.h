#pragma once
#include <string>

#include "platform/Platform.h"

class QDialog;

// Application-modal boxes that keep dispatching the engine's queue (timers,
// paints) while they wait; input to the engine's windows is held back.
namespace platform::qt {

int RunMessageBox(WindowHandle owner, const std::string& text, const std::string& title, uint32_t type);
void RunAboutBox(WindowHandle owner, const AboutBoxDesc& desc);
// Runs dialog application-modal (it must have no parent, so that it survives
// the engine destroying its windows meanwhile), dispatching the queue.
int RunModal(QDialog& dialog, WindowHandle owner);

}  // namespace platform::qt
