/*
 * Ties the engine's platform calls to Qt: it owns the application object and a map from integer
 * handles to windows, and nearly every call looks its handle up there first. An unknown handle
 * makes a window call do nothing or return an empty result. Drawing calls change the client
 * widget's own image and then pass the helper's result to ImageChanged, so size and pixel queries
 * read that image and not the screen. The display-mode code shares the same state, taking the game
 * size from here and setting the mode that the screen metrics report.
 */
#include "platform/qt/QtBackend.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QIcon>
#include <QLocale>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <clocale>
#include <cstdlib>

#include "platform/MessageQueue.h"
#include "platform/Text.h"
#include "platform/qt/ModalBoxes.h"
#include "platform/qt/QtBackendImpl.h"
#include "platform/qt/QtMediaPlayer.h"
#include "platform/qt/TemplateDialog.h"
#include "platform/qt/Translations.h"
#include "platform/qt/WindowImage.h"

namespace platform {

using qt::MainWindow;

QtBackend::QtBackend(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
    // Comes before everything else here: on Unix this constructor applies the user's locale, so
    // the LC_NUMERIC reset below holds only when made after it.
    impl_->app = std::make_unique<QApplication>(argc, argv);
    // The message boxes' buttons and Qt's own texts in the system's language.
    impl_->translator = qt::InstallQtTranslations(QLocale::system());
    // Qt takes the user's locale; the engine's lexer reads numbers with a dot.
    std::setlocale(LC_NUMERIC, "C");
    // Otherwise Qt would end the application by itself once the last visible window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    impl_->filter = std::make_unique<qt::WindowEventFilter>();
    impl_->app->installEventFilter(impl_->filter.get());
}

QtBackend::~QtBackend() {
    // Only the installed backend withdraws itself; another one installed since then stays in
    // place.
    if (&Current() == this) Install(nullptr);
    impl_->windows.clear();
}

void QtBackend::PumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// A precise single-shot timer bounds the wait; any native event that puts a
// message into the queue ends it sooner.
void QtBackend::WaitEvents(uint32_t ms) {
    // With ms at 0 the deadline has already expired, so the loop is skipped and no event is
    // processed.
    const QDeadlineTimer deadline(qint64(ms), Qt::PreciseTimer);
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    wake.start(int(ms));
    // Waiting for more events has no limit of its own, hence the timer. With ms = 16, an event at
    // 5 ms that queues a message ends the wait there; one that queues nothing lets it run on to
    // 16.
    while (!deadline.hasExpired() && ThreadQueue().MsUntilReady(GetTickCount(), 1) > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

WindowHandle QtBackend::CreateNativeWindow(const WindowDesc& desc) {
    // Handles count up from 1 and are not reused, so a stale one finds no window and 0 is never
    // given out.
    const WindowHandle h = impl_->next++;
    impl_->windows[h] = std::make_unique<MainWindow>(h, desc);
    return h;
}

void QtBackend::DestroyNativeWindow(WindowHandle window) { impl_->windows.erase(window); }

std::unique_ptr<MediaPlayer> QtBackend::CreateMediaPlayer(bool video) {
    // The player keeps this raw pointer and looks the window up at each call, so it may outlive a
    // window but must not look one up after the backend is gone.
    Impl* impl = impl_.get();
    return qt::MakeMediaPlayer(
        [impl](WindowHandle h) {
            MainWindow* w = impl->Find(h);
            return w ? &w->Client() : nullptr;
        },
        video);
}

void QtBackend::SetCaption(WindowHandle window, const std::string& text) {
    if (MainWindow* w = impl_->Find(window)) w->setWindowTitle(QString::fromStdString(SjisToUtf8(text)));
}

Rect QtBackend::WindowRect(WindowHandle window) {
    MainWindow* w = impl_->Find(window);
    return w ? w->Frame() : Rect{};
}

Rect QtBackend::ClientRect(WindowHandle window) {
    MainWindow* w = impl_->Find(window);
    if (!w) return {};
    // The image's size, not the widget's: the widget may be scaled on screen while the engine
    // keeps drawing in image pixels.
    const QSize size = w->Client().Image().size();
    return {0, 0, size.width(), size.height()};
}

void QtBackend::SetClientSize(WindowHandle window, int32_t width, int32_t height) {
    MainWindow* w = impl_->Find(window);
    if (!w) return;
    w->SetClientSize(width, height);
    impl_->gameSize = QSize(width, height);
}

void QtBackend::Show(WindowHandle window, bool visible) {
    MainWindow* w = impl_->Find(window);
    if (!w) return;
    w->setVisible(visible);
    if (visible) {
        w->raise();
        w->activateWindow();
        w->Client().setFocus();
    }
}

void QtBackend::SetSmallIcon(WindowHandle window, const IconImage& icon) {
    MainWindow* w = impl_->Find(window);
    // Dividing avoids an overflowing width * height. For 16 x 16, 256 pixels give 16 and pass; 255
    // give 15 and are refused.
    if (!w || icon.width <= 0 || icon.height <= 0 || icon.argb.size() / size_t(icon.width) < size_t(icon.height))
        return;
    const QImage image(reinterpret_cast<const uchar*>(icon.argb.data()), icon.width, icon.height,
                       qsizetype(icon.width) * 4, QImage::Format_ARGB32);
    // The image above only borrows the caller's pixels; the copy owns its own.
    w->setWindowIcon(QIcon(QPixmap::fromImage(image.copy())));
}

int32_t QtBackend::GetSystemMetric(SystemMetric which) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    switch (which) {
        case SM_CYMENU: {
            for (const auto& [h, w] : impl_->windows)
                if (int height = w->MenuBarHeight()) return height;
            // No window has a menu bar with a height yet, so a temporary one with a single entry
            // is measured.
            QMenuBar probe;
            probe.addMenu("File");
            return probe.sizeHint().height();
        }
        case SM_CYCAPTION: return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        // While an emulated mode is shown the screen is as large as it.
        case SM_CXSCREEN: return impl_->shownMode ? impl_->shownMode->width : screen ? screen->size().width() : 0;
        case SM_CYSCREEN: return impl_->shownMode ? impl_->shownMode->height : screen ? screen->size().height() : 0;
    }
    return 0;
}

void QtBackend::FillWindowRect(WindowHandle window, const Rect& rect, uint32_t rgb) {
    if (MainWindow* w = impl_->Find(window)) w->Client().ImageChanged(qt::FillImageRect(w->Client().Image(), rect, rgb));
}

namespace {

// The start-up benchmark (bench/startup.sh) times the program up to its first
// frame: with VELAMOR_QUIT_AT_FIRST_FRAME set it ends there.
void QuitAtFirstFrameIfAsked() {
    static const bool asked = std::getenv("VELAMOR_QUIT_AT_FIRST_FRAME") != nullptr;
    // Exits at once, running no destructors or atexit handlers.
    if (asked) std::_Exit(0);
}

}  // namespace

void QtBackend::CopyToWindow(WindowHandle window, int32_t dx, int32_t dy, int32_t cw, int32_t ch,
                             const PixelView& src, int32_t sx, int32_t sy) {
    if (MainWindow* w = impl_->Find(window))
        w->Client().ImageChanged(qt::CopyBottomUp(w->Client().Image(), dx, dy, cw, ch, src, sx, sy));
    // An empty copy does not count as a frame.
    if (cw > 0 && ch > 0) QuitAtFirstFrameIfAsked();
}

void QtBackend::StretchToWindow(WindowHandle window, const Rect& dst, const PixelView& src, const Rect& srcRect) {
    if (MainWindow* w = impl_->Find(window))
        w->Client().ImageChanged(qt::StretchBottomUp(w->Client().Image(), dst, src, srcRect));
}

int QtBackend::ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& title,
                              uint32_t type) {
    return qt::RunMessageBox(owner, text, title, type);
}

void QtBackend::ShowAboutBox(WindowHandle owner, const AboutBoxDesc& desc) { qt::RunAboutBox(owner, desc); }

int32_t QtBackend::RunModalDialog(WindowHandle owner, const DialogTemplate& dialog, DialogHandler& handler) {
    return qt::RunTemplateDialog(owner, dialog, handler);
}

uint32_t QtBackend::WindowPixel(WindowHandle window, int32_t x, int32_t y) const {
    const MainWindow* w = impl_->Find(window);
    if (!w) return 0;
    const QImage& image = w->Client().Image();
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0;
    // Rows may be padded, so each is found through its scan line. Three bytes per pixel, red
    // first: 12 34 56 in hex becomes 0x123456.
    const uchar* p = image.constScanLine(y) + x * 3;
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

}  // namespace platform
