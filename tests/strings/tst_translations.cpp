/*
 * Tests loading translation files into the application and how the named texts follow them.
 * initTestCase first shows that failed loads leave English in place. It then installs the Swedish
 * file, which every later test relies on. Translated entries must change through both the accessor
 * and text() while englishDefault stays English. Untranslated entries must equal their English
 * default exactly. Barrier type words follow the language, and the default folders searched for
 * translations are listed in a fixed order.
 */
#include "core/BarrierTypes.h"
#include "strings/DynStrings.h"
#include "strings/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

using namespace orlev;

// The Swedish example translation (translations/orlev_sv.ts) translates a handful
// of entries; every other entry must keep its English default exactly.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loadedTranslationReplacesTexts_data();
    void loadedTranslationReplacesTexts();
    void untranslatedEntriesFallBackExactly_data();
    void untranslatedEntriesFallBackExactly();
    void barrierTypesFollowTheLanguage();
    void defaultFoldersAreBesideTheProgramThenInstalled();

private:
    // The folder comes from a build-time macro that holds the test's compiled translation files.
    QString folder() const { return QStringLiteral(ORLEV_TEST_TRANSLATIONS_DIR); }
};

// A locale without a translation file changes nothing; then the Swedish
// translation is installed for every test below (the region-specific locale
// falls back to the language file).
void TestTranslations::initTestCase()
{
    QCoreApplication& app = *QCoreApplication::instance();
    // The compiled .qm file must exist, or the loading checks below would fail for the wrong
    // reason.
    QVERIFY(QDir(folder()).exists(QStringLiteral("orlev_sv.qm")));
    QVERIFY(!loadTranslations(app, folder(), QLocale(QLocale::German, QLocale::Germany)));
    QVERIFY(!loadTranslations(app, QStringLiteral("/nonexistent/folder"),
                              QLocale(QLocale::Swedish, QLocale::Sweden)));
    // After the two failed loads the texts are still English, odd spelling included.
    QCOMPARE(DynStrings::strMenuEdit(), QStringLiteral("Edit"));
    QCOMPARE(DynStrings::strMiljo(), QStringLiteral("Enviroment"));

    // The first folder that holds the translation serves it.
    QVERIFY(loadTranslations(app, QStringList{QStringLiteral("/nonexistent/folder"), folder()},
                             QLocale(QLocale::Swedish, QLocale::Sweden)));
}

void TestTranslations::loadedTranslationReplacesTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("translated");
    QTest::addColumn<QString>("viaAccessor");
    // strMenuEdit and strEdit share the English default "Edit" but get different Swedish words, so
    // entries are translated by name, not by text.
    QTest::newRow("menu title") << "strMenuEdit" << "Redigera" << DynStrings::strMenuEdit();
    QTest::newRow("same default, own wording") << "strEdit" << QString::fromUtf8("Ändra") << DynStrings::strEdit();
    QTest::newRow("menu new") << "strMenuFileNew" << "Ny fil" << DynStrings::strMenuFileNew();
    QTest::newRow("title word new") << "strNy" << "Ny" << DynStrings::strNy();
    // The expected text is built with fromUtf8 so that ö arrives as one character.
    QTest::newRow("non-ASCII") << "strMiljo" << QString::fromUtf8("Miljö") << DynStrings::strMiljo();
}

void TestTranslations::loadedTranslationReplacesTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, translated);
    QFETCH(QString, viaAccessor);
    QCOMPARE(viaAccessor, translated);
    QCOMPARE(DynStrings::text(name), translated);
    // englishDefault ignores the installed translation; otherwise the fallback checks below would
    // compare Swedish with Swedish.
    QVERIFY(DynStrings::englishDefault(name) != translated);
}

void TestTranslations::untranslatedEntriesFallBackExactly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("viaAccessor");
    // The rows pick texts where an inexact fallback would show: a double blank, a trailing blank,
    // an ellipsis and line feeds.
    QTest::newRow("cancel") << "strCancel" << DynStrings::strCancel();
    QTest::newRow("double blank") << "strFMROB" << DynStrings::strFMROB();
    QTest::newRow("trailing blank") << "strDiaImport2" << DynStrings::strDiaImport2();
    QTest::newRow("ellipsis") << "strMenuFileOpen" << DynStrings::strMenuFileOpen();
    QTest::newRow("line feeds") << "strMailUserSupport" << DynStrings::strMailUserSupport();
}

void TestTranslations::untranslatedEntriesFallBackExactly()
{
    QFETCH(QString, name);
    QFETCH(QString, viaAccessor);
    QCOMPARE(viaAccessor, DynStrings::englishDefault(name));
    QCOMPARE(DynStrings::text(name), DynStrings::englishDefault(name));
}

void TestTranslations::barrierTypesFollowTheLanguage()
{
    // Barrier type 2 and type 5 come back in Swedish, while type 1 keeps its English word
    // "Broken".
    QCOMPARE(BarrierTypeToText(2), QStringLiteral("Saknas"));
    QCOMPARE(BarrierTypeToText(5), QString::fromUtf8("Fel: barriärtyp"));
    QCOMPARE(BarrierTypeToText(1), QStringLiteral("Broken"));
    // Reading a type from text ignores case: the Swedish word in capitals still gives 2.
    QCOMPARE(BarrierTypeFromText(QStringLiteral("SAKNAS")), 2);
    // The fixed words keep working in every language.
    QCOMPARE(BarrierTypeFromText(QStringLiteral("Lacking/Potential")), 2);
}

void TestTranslations::defaultFoldersAreBesideTheProgramThenInstalled()
{
    // The folder beside the program comes first, then ../share/orlev/translations with the ..
    // resolved. A program in /usr/bin gives /usr/bin/translations, then
    // /usr/share/orlev/translations.
    const QString program = QCoreApplication::applicationDirPath();
    QCOMPARE(defaultTranslationFolders(),
             QStringList({program + QStringLiteral("/translations"),
                          QDir::cleanPath(program + QStringLiteral("/../share/orlev/translations"))}));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
