/*
 * Free functions hand each call to the backend that Current() returns, and the Backend bodies are
 * the answers for one that supplies none of its own. Mode queries and changes then report false,
 * and the window calls have no effect. Only the picture loader does real work by default, through
 * DecodeBmp.
 */
#include "platform/Platform.h"

// Display modes, window placement for full screen and the picture loader:
// the defaults of a backend that has no display of its own, and the calls
// the engine makes.
namespace platform {

bool Backend::EnumDisplayMode(int32_t, DisplayMode&) { return false; }
bool Backend::TestDisplayMode(const DisplayMode&) { return false; }
bool Backend::CurrentDisplayMode(DisplayMode&) { return false; }
bool Backend::ChangeDisplayMode(const DisplayMode*) { return false; }
void Backend::SetWindowFrame(WindowHandle, const Rect&) {}
void Backend::SetWindowDecorated(WindowHandle, bool) {}
// With no frame or menu to add, the outer rectangle equals the client one: a 640 x 480 client area
// gives a 640 x 480 frame.
Rect Backend::FrameForClient(WindowHandle, const Rect& client, bool) { return client; }
void Backend::BringToTop(WindowHandle) {}
void Backend::SetCursor(WindowHandle, Cursor) {}
int Backend::DecodePicture(const uint8_t* data, size_t size, DecodedPicture& out) {
    return DecodeBmp(data, size, out);
}

bool EnumDisplayMode(int32_t index, DisplayMode& out) { return Current().EnumDisplayMode(index, out); }
bool TestDisplayMode(const DisplayMode& mode) { return Current().TestDisplayMode(mode); }
bool CurrentDisplayMode(DisplayMode& out) { return Current().CurrentDisplayMode(out); }
bool ChangeDisplayMode(const DisplayMode* mode) { return Current().ChangeDisplayMode(mode); }
void SetWindowFrame(WindowHandle w, const Rect& frame) { Current().SetWindowFrame(w, frame); }
void SetWindowDecorated(WindowHandle w, bool decorated) { Current().SetWindowDecorated(w, decorated); }
Rect FrameForClient(WindowHandle w, const Rect& client, bool withMenu) {
    return Current().FrameForClient(w, client, withMenu);
}
void BringToTop(WindowHandle w) { Current().BringToTop(w); }
void SetCursor(WindowHandle w, Cursor cursor) { Current().SetCursor(w, cursor); }
int DecodePicture(const uint8_t* data, size_t size, DecodedPicture& out) {
    // Null or empty data returns 1 here, so a backend reached through this call has at least one
    // byte to read.
    if (!data || size == 0) return 1;
    return Current().DecodePicture(data, size, out);
}

}  // namespace platform
