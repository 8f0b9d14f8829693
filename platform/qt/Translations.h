#pragma once
#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>

namespace platform::qt {

// Qt's own texts (the message boxes' buttons among them) in the locale's
// language: "qtbase_<language>" from the folder, Qt's translations folder
// when none is given. Installed into the running application and returned
// (it must live as long as it is installed); null when the folder holds no
// translation for the locale.
std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& locale, const QString& folder = QString());

}  // namespace platform::qt
