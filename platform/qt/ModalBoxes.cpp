/*
 * Shows a message box or a small text dialog and blocks until it is closed, while a timer keeps
 * the engine's queue moving. RunMessageBox and RunAboutBox build their dialog on the stack and
 * pass it to RunModal, which sets up the pump and the input block before entering the dialog's
 * event loop. For a message box, the type word picks the buttons and icon and also decides the
 * answer when no known button was used.
 */
#include "platform/qt/ModalBoxes.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Text.h"
#include "platform/qt/Input.h"

namespace platform::qt {

namespace {

constexpr int kPumpIntervalMs = 5;

QString FromSjis(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

// Types not listed get OK alone; the last switch in Answer has to cover the same cases.
QMessageBox::StandardButtons Buttons(uint32_t type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
        case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
        default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconOf(uint32_t type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR: return QMessageBox::Critical;
        case MB_ICONWARNING: return QMessageBox::Warning;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONINFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

// A box dismissed without a button gives its escape answer.
int Answer(QMessageBox::StandardButton button, uint32_t type) {
    switch (button) {
        case QMessageBox::Ok: return IDOK;
        case QMessageBox::Cancel: return IDCANCEL;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        default: break;
    }
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return IDCANCEL;
        case MB_YESNO: return IDNO;
        default: return IDOK;
    }
}

}  // namespace

// The boxes have no parent: the engine may destroy its window while one is
// open (from a timer it dispatches), and the box must survive that.
int RunModal(QDialog& dialog, WindowHandle owner) {
    dialog.setWindowModality(Qt::ApplicationModal);
    QTimer pump;
    pump.setInterval(kPumpIntervalMs);
    // After WM_QUIT the box still waits for its answer; the quit stays queued.
    QObject::connect(&pump, &QTimer::timeout, [&pump, owner] {
        if (!PumpModal(owner)) pump.stop();
    });
    // In force before exec starts the event loop that delivers the timeouts, and lifted when the
    // function returns.
    ModalScope modal;
    pump.start();
    return dialog.exec();
}

int RunMessageBox(WindowHandle owner, const std::string& text, const std::string& title, uint32_t type) {
    QMessageBox box(IconOf(type), FromSjis(title), FromSjis(text), Buttons(type));
    // Left to itself Qt guesses the format and could read text containing tags as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton((type & MB_TYPEMASK) == MB_YESNO ? QMessageBox::Yes : QMessageBox::Ok);
    RunModal(box, owner);
    // The answer is taken from the button, not from RunModal's result, and translated to the
    // engine's ID codes.
    return Answer(box.standardButton(box.clickedButton()), type);
}

void RunAboutBox(WindowHandle owner, const AboutBoxDesc& desc) {
    // Has no parent, as RunModal requires; the layout, label and button belong to the dialog and
    // are destroyed with it.
    QDialog dialog;
    dialog.setWindowTitle(FromSjis(desc.caption));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* label = new QLabel(FromSjis(desc.text), &dialog);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    RunModal(dialog, owner);
}

}  // namespace platform::qt
