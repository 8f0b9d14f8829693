#pragma once
#include <QMenuBar>

#include "platform/Platform.h"

namespace platform::qt {

// The menu bar of an engine menu (Shift-JIS texts); choosing an item posts
// WM_COMMAND with its id to the window.
QMenuBar* BuildMenuBar(const Menu& menu, WindowHandle window, QWidget* parent);

}  // namespace platform::qt
