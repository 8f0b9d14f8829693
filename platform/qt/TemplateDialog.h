#pragma once
#include <cstdint>

#include "platform/Dialogs.h"

// Template dialogs built from Qt widgets placed at their template's pixels,
// shown application-modal while the engine's queue keeps being dispatched.
namespace platform::qt {

int32_t RunTemplateDialog(WindowHandle owner, const DialogTemplate& dialog, DialogHandler& handler);

}  // namespace platform::qt
