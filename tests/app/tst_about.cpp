/*
 * Checks the About window through its shared instance in two roles: a start-up splash that closes
 * on a two-second single-shot timer, and an ordinary window opened later with a dismiss button.
 * Each test gets the window from AboutFonster::AboutFonsterInstance and acts on its public
 * widgets. It then watches the window through a QPointer until deferred deletion clears it, so the
 * next test starts with no window. The support links are checked by decoding the mailto URL
 * recorded by the scripted platform. Its address, subject and body are compared with values
 * rebuilt from the version, the build date and the USER and COMPUTERNAME environment values.
 */
#include "app/AboutFonster.h"
#include "core/BuildDate.h"
#include "app/ClickLabel.h"
#include "core/ProgramVersion.h"
#include "app/SupportMail.h"
#include "app/SupportSettings.h"
#include "ScriptedPlatform.h"
#include "strings/AccessKeys.h"
#include "strings/DynStrings.h"

#include <QAction>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using namespace orlev;

namespace {

// Closes whatever About window is open and lets its deferred deletion run.
void closeAbout(QPointer<AboutFonster> window)
{
    // The null check lets a caller pass a pointer already cleared by the timer or the button.
    // QTRY_VERIFY then keeps the event loop turning until the deferred deletion has run.
    if (window)
        window->close();
    QTRY_VERIFY(window.isNull());
}

// The three parts of a mailto URL that are compared: the URL path carries the address, the query
// carries the subject and the body.
struct DecodedMail {
    QString address;
    QString subject;
    QString body;
};

DecodedMail decode(const QUrl& url)
{
    // The query is parsed from its fully encoded form, so an encoded ampersand or equals sign
    // inside a value does not split it. Only queryItemValue decodes the value. For example, a
    // subject holding "a&cc=x" comes back as one subject item, not a subject plus a cc item.
    const QUrlQuery query(url.query(QUrl::FullyEncoded));
    return {url.path(), query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
            query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)};
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void splashClosesAfterTwoSeconds();
    void aboutDuringSplashBringsTheSameWindow();
    void aboutAfterSplashIsANewWindowWithButton();
    void versionLabelTogglesToBuildDate();
    void supportLinksComposeEncodedMail_data();
    void supportLinksComposeEncodedMail();
    void subjectWithUnsetEnvironment();
    void logoStripOpensWebAddress();
    void closeCommandClosesTheWindow();
    void keysCloseTheWindow_data();
    void keysCloseTheWindow();

private:
    ScriptedPlatform platform_;
};

// Opened URLs are read from openedUrls, so the list is cleared before each test to hold only that
// test's URLs.
void TestAbout::init()
{
    platform_.installAsCurrent();
    platform_.openedUrls.clear();
}

void TestAbout::splashClosesAfterTwoSeconds()
{
    QPointer<AboutFonster> splash = AboutFonster::AboutFonsterInstance();
    // Flash shows the window as the splash: no dismiss button, countdown running.
    splash->Flash();
    QVERIFY(splash->isVisible());
    QVERIFY(splash->DismissButton->isHidden());
    QVERIFY(splash->Countdowner->isActive());
    QVERIFY(splash->Countdowner->isSingleShot());
    QCOMPARE(splash->Countdowner->interval(), 2000);
    QCOMPARE(splash->versionen->text(), ProgrammetsVersion());
    QCOMPARE(splash->appNamnet->text(), QStringLiteral("ORLEV - Tool for Event Analysis"));
    // The icon credit line is small print beside the credit text.
    QVERIFY(splash->Label1->font().pointSize() < splash->Label3->font().pointSize());
    // Calling the timer's slot directly runs what the timeout would run, without waiting two
    // seconds; the window then deletes itself later.
    splash->Countdowner_Action();
    QTRY_VERIFY(splash.isNull());
}

void TestAbout::aboutDuringSplashBringsTheSameWindow()
{
    QPointer<AboutFonster> splash = AboutFonster::AboutFonsterInstance();
    splash->Flash();
    // A second request while the splash shows returns the same object, still without a button and
    // with its countdown still running.
    AboutFonster* about = AboutFonster::AboutFonsterInstance();
    about->bringToFront();
    QCOMPARE(about, splash.data());
    QVERIFY(about->DismissButton->isHidden());
    QVERIFY(about->Countdowner->isActive());
    closeAbout(splash);
}

void TestAbout::aboutAfterSplashIsANewWindowWithButton()
{
    QPointer<AboutFonster> splash = AboutFonster::AboutFonsterInstance();
    splash->Flash();
    // Only after the splash is gone does a request build a new window, and that one shows the
    // dismiss button and runs no countdown.
    closeAbout(splash);
    QPointer<AboutFonster> about = AboutFonster::AboutFonsterInstance();
    QVERIFY(about->isVisible());
    QVERIFY(!about->DismissButton->isHidden());
    QVERIFY(!about->Countdowner->isActive());
    QTest::mouseClick(about->DismissButton, Qt::LeftButton);
    QTRY_VERIFY(about.isNull());
}

void TestAbout::versionLabelTogglesToBuildDate()
{
    QPointer<AboutFonster> about = AboutFonster::AboutFonsterInstance();
    const QLocale locale;
    // The text the label toggles to: the build date and the build time, each in the current
    // locale's short format, joined by one blank.
    const QString built = locale.toString(GetBuildDate().date(), QLocale::ShortFormat)
                          + QLatin1Char(' ')
                          + locale.toString(GetBuildDate().time(), QLocale::ShortFormat);
    QVERIFY(GetBuildDate().isValid());
    QCOMPARE(about->versionen->text(), ProgrammetsVersion());
    // Each click swaps the label between version and build date, and visarDatum tracks which one
    // is shown. The third click leaves the date showing before the close, so the version text in
    // the reopened window shows the toggle is not carried over.
    QTest::mouseClick(about->versionen, Qt::LeftButton);
    QCOMPARE(about->versionen->text(), built);
    QVERIFY(about->visarDatum);
    QTest::mouseClick(about->versionen, Qt::LeftButton);
    QCOMPARE(about->versionen->text(), ProgrammetsVersion());
    QVERIFY(!about->visarDatum);
    QTest::mouseClick(about->versionen, Qt::LeftButton);
    closeAbout(about);
    // A new window starts with the version text again.
    about = AboutFonster::AboutFonsterInstance();
    QCOMPARE(about->versionen->text(), ProgrammetsVersion());
    closeAbout(about);
}

void TestAbout::supportLinksComposeEncodedMail_data()
{
    // Each row picks which support label is clicked and which USER value goes into the subject.
    QTest::addColumn<bool>("technical");
    QTest::addColumn<QString>("user");
    QTest::newRow("technical support") << true << QStringLiteral("anna");
    QTest::newRow("user support") << false << QStringLiteral("anna");
    // Characters that would end a field or add one if left as they stand.
    QTest::newRow("hostile user name") << true << QStringLiteral("a&cc=x@evil.example#?b+ c%20");
}

void TestAbout::supportLinksComposeEncodedMail()
{
    QFETCH(bool, technical);
    QFETCH(QString, user);
    // USER and COMPUTERNAME end up in the mail subject. They are set before the window is asked
    // for a mail and unset at the end of the test.
    qputenv("USER", user.toUtf8());
    qputenv("COMPUTERNAME", "desk 7");
    QPointer<AboutFonster> about = AboutFonster::AboutFonsterInstance();
    // SupportLabel leads to the technical support address, SupportLabel1 to the user support
    // address.
    QTest::mouseClick(technical ? about->SupportLabel : about->SupportLabel1, Qt::LeftButton);
    QCOMPARE(platform_.openedUrls.size(), 1);
    const QUrl url = platform_.openedUrls.first();
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    // Nothing in the address stands unencoded: no blank, line break or stray field.
    const QByteArray encoded = url.toEncoded();
    QVERIFY(!encoded.contains(' '));
    QVERIFY(!encoded.contains('\n'));
    QCOMPARE(encoded.count('&'), 1);

    const QLocale locale;
    // Fields joined by underscores: ORLEV, version, short date, short time, user, computer name;
    // with user "anna" the subject ends "_anna_desk 7".
    const QString expectedSubject =
        QStringLiteral("ORLEV_") + ProgrammetsVersion() + QLatin1Char('_')
        + locale.toString(GetBuildDate().date(), QLocale::ShortFormat) + QLatin1Char('_')
        + locale.toString(GetBuildDate().time(), QLocale::ShortFormat) + QLatin1Char('_') + user
        + QStringLiteral("_desk 7");
    // The body ends with the subject's UTF-8 bytes as uppercase hex, two digits per byte; for
    // example "OR" becomes "4F52".
    const QString hex = QString::fromLatin1(expectedSubject.toUtf8().toHex()).toUpper();
    const QString form = technical ? DynStrings::strMailTechnicalSupport()
                                   : DynStrings::strMailUserSupport();
    const DecodedMail mail = decode(url);
    QCOMPARE(mail.address, technical ? technicalSupportAddress() : userSupportAddress());
    QCOMPARE(mail.subject, expectedSubject);
    QCOMPARE(mail.body, form + hex);
    // The form's closing lines sit right before the hex, with nothing between them.
    QVERIFY(mail.body.endsWith(QStringLiteral("Thank You!\n———\n\n") + hex));
    closeAbout(about);
    qunsetenv("USER");
    qunsetenv("COMPUTERNAME");
}

void TestAbout::subjectWithUnsetEnvironment()
{
    // With COMPUTERNAME unset the last field is empty but its underscore stays, so USER "bo" gives
    // an ending of "_bo_". With both unset the subject ends in two underscores.
    qunsetenv("COMPUTERNAME");
    qputenv("USER", "bo");
    QVERIFY(supportMailSubject(QStringLiteral("V"), GetBuildDate()).endsWith(QStringLiteral("_bo_")));
    qunsetenv("USER");
    QVERIFY(supportMailSubject(QStringLiteral("V"), GetBuildDate()).endsWith(QStringLiteral("__")));
}

void TestAbout::logoStripOpensWebAddress()
{
    QPointer<AboutFonster> about = AboutFonster::AboutFonsterInstance();
    // The click lands inside the logo strip. The whole-list compare also proves that nothing
    // besides the maker's address was opened.
    QTest::mouseClick(about->logoRuta, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(platform_.openedUrls, QList<QUrl>({QUrl(makerWebAddress())}));
    closeAbout(about);
}

void TestAbout::closeCommandClosesTheWindow()
{
    QPointer<AboutFonster> about = AboutFonster::AboutFonsterInstance();
    // The Close command is found by its object name. Its shortcut is checked, and then triggering
    // it must delete the window.
    auto* close = about->findChild<QAction*>(QStringLiteral("FileClose"));
    QVERIFY(close);
    QCOMPARE(close->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    close->trigger();
    QTRY_VERIFY(about.isNull());
}

void TestAbout::keysCloseTheWindow_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
    QTest::newRow("Close command") << QKeySequence(QStringLiteral("Ctrl+W"));
    QTest::newRow("the button's access key") << QKeySequence(QStringLiteral("Alt+O"));
}

void TestAbout::keysCloseTheWindow()
{
    QFETCH(QKeySequence, key);
    QPointer<AboutFonster> about = AboutFonster::AboutFonsterInstance();
    about->bringToFront();
    // Window shortcuts such as Ctrl+W act only in the active window, so the keys are sent only
    // after activation.
    QVERIFY(QTest::qWaitForWindowActive(about));
    // The Alt+O row depends on the dismiss button showing the OK text once its access-key marker
    // is removed.
    QCOMPARE(AccessKeys::shownText(about->DismissButton->text()), DynStrings::strOK());
    QTest::keySequence(about, key);
    QTRY_VERIFY(about.isNull());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
