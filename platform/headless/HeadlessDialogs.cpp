// The headless backend's modal dialogs: shown, played by the test's script,
// then closed.
#include "platform/headless/HeadlessBackend.h"

namespace platform {

int32_t HeadlessBackend::RunModalDialog(WindowHandle owner, const DialogTemplate& dialog, DialogHandler& handler) {
    dialogsShown_.push_back(dialog.id);
    std::function<void(HeadlessDialog&)> script;
    if (!dialogScripts_.empty()) {
        script = std::move(dialogScripts_.front());
        dialogScripts_.pop_front();
    }
    HeadlessDialog shown(owner, dialog, handler);
    shown.Open();
    shown.DeliverQueuedClose();
    // What the queue held when the dialog came up is dispatched, as the
    // modal loop would.
    PumpModal(owner);
    if (script && !shown.Ended()) script(shown);
    shown.CloseBox();
    // A handler that refuses the close box would keep a real dialog open for
    // ever; here it ends as cancelled.
    if (!shown.Ended()) shown.EndDialog(IDCANCEL);
    return shown.Result();
}

}  // namespace platform
