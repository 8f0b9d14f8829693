// The dialog handler's default answers and the entry to the backend's
// modal dialog.
#include "platform/Dialogs.h"

namespace platform {

void DialogHandler::OnCommand(DialogWindow& dialog, int32_t id) {
    if (id == IDOK || id == IDCANCEL) dialog.EndDialog(id);
}

void DialogHandler::OnClose(DialogWindow& dialog) { OnCommand(dialog, IDCANCEL); }

int32_t Backend::RunModalDialog(WindowHandle, const DialogTemplate&, DialogHandler&) { return IDCANCEL; }

int32_t RunDialog(WindowHandle owner, const DialogTemplate& dialog, DialogHandler& handler) {
    return Current().RunModalDialog(owner, dialog, handler);
}

}  // namespace platform
