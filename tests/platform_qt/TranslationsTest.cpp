/*
 * Checks that Qt's Japanese translation changes the buttons of message boxes for as long as it is
 * installed, and that a folder without the file gives null and changes nothing. The button text is
 * read before, during and after, from a new box each time, because a box takes its texts when its
 * buttons are made.
 */
#include <QAbstractButton>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTemporaryDir>

#include "QtWindowFixture.h"
#include "platform/qt/Translations.h"

namespace {

QString ButtonText(QMessageBox::StandardButton which) {
    QMessageBox box(QMessageBox::Question, "title", "text", QMessageBox::Yes | QMessageBox::No);
    return box.button(which)->text();
}

// On a Japanese desktop the message boxes' buttons are Japanese, where the
// system has Qt's Japanese translation (Debian: qt6-translations-l10n).
TEST(QtTranslations, AJapaneseLocaleGivesJapaneseButtons) {
    TheBackend();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(folder + "/qtbase_ja.qm")) GTEST_SKIP() << "no qtbase_ja.qm in " << folder.toStdString();
    const QString before = ButtonText(QMessageBox::Yes);
    std::unique_ptr<QTranslator> translator =
        platform::qt::InstallQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_NE(translator, nullptr);
    const QString yes = ButtonText(QMessageBox::Yes), no = ButtonText(QMessageBox::No);
    // The application is shared by all tests of the binary, so the translator must not stay
    // behind. Both Japanese texts were copied before this.
    QCoreApplication::removeTranslator(translator.get());
    // Only contained, since a button's text may carry a shortcut letter as well.
    EXPECT_TRUE(yes.contains(QString::fromUtf8("はい"))) << yes.toStdString();
    EXPECT_TRUE(no.contains(QString::fromUtf8("いいえ"))) << no.toStdString();
    EXPECT_EQ(ButtonText(QMessageBox::Yes), before) << "removed, the earlier text is back";
}

TEST(QtTranslations, NoTranslationFileInstallsNothing) {
    TheBackend();
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const QString before = ButtonText(QMessageBox::Yes);
    // The explicit empty folder makes the result independent of the translations the system has.
    EXPECT_EQ(platform::qt::InstallQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan), empty.path()), nullptr);
    EXPECT_EQ(ButtonText(QMessageBox::Yes), before);
}

}  // namespace
