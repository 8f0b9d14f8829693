#pragma once
#include <string>

#include "platform/Platform.h"

// Application-modal boxes that keep dispatching the engine's queue (timers,
// paints) while they wait; input to the engine's windows is held back.
namespace platform::qt {

int RunMessageBox(WindowHandle owner, const std::string& text, const std::string& title, uint32_t type);
void RunAboutBox(WindowHandle owner, const AboutBoxDesc& desc);

}  // namespace platform::qt
