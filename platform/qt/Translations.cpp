/*
 * Loads Qt's own translations for a locale and installs them in the application; the caller owns
 * the translator.
 */
#include "platform/qt/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace platform::qt {

std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& locale, const QString& folder) {
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto translator = std::make_unique<QTranslator>();
    // For de_AT, Qt also tries qtbase_de. A failure installs nothing.
    if (!translator->load(locale, "qtbase", "_", from)) return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

}  // namespace platform::qt
