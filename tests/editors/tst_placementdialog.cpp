// The dialog that asks where a new event goes.
#include "editors/SetEventPlaceFonster.h"
#include "strings/AccessKeys.h"
#include "ScriptedPlatform.h"
#include "strings/DynStrings.h"
#include "strings/Translations.h"

#include "EditorScripts.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

using namespace orlev;

// Drives SetEventPlaceFonster::DoDialog through a ScriptedPlatform. Each test queues a callback
// that gets the shown dialog, acts on it and returns its result code. DoDialog's own return value
// is checked apart from that: it is the position of the chosen place.
class PlacementDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPlatform> platform;

private slots:
    void init()
    {
        // A new platform for every test function, so a callback queued but not used by one test
        // cannot answer a dialog in the next.
        platform = std::make_unique<ScriptedPlatform>();
        platform->installAsCurrent();
    }
    void cleanup() { platform.reset(); }

    // choose names the item picked before OK, offered is the list the dialog showed, and result is
    // DoDialog's return: the position of the picked text in that list. With no pick, mode 1
    // returns 1 (Last, of two), and modes 0 and 2 return 3 (After Selected Event, of four).
    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("choose"); // empty: OK at once
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("result");
        const QStringList two{"First", "Last"};
        const QStringList four{"First", "Last", "Before Selected Event", "After Selected Event"};
        QTest::newRow("mode 1, OK at once: Last") << 1 << "" << two << 1;
        QTest::newRow("mode 1, First") << 1 << "First" << two << 0;
        QTest::newRow("mode 2, OK at once: After") << 2 << "" << four << 3;
        QTest::newRow("mode 2, Before") << 2 << "Before Selected Event" << four << 2;
        QTest::newRow("mode 0 offers all four") << 0 << "" << four << 3;
        QTest::newRow("mode 6, First") << 6 << "First" << four << 0;
    }
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(QString, choose);
        QFETCH(QStringList, offered);
        QFETCH(int, result);
        QStringList shown;
        // shown collects the item texts the dialog offered, to be compared with offered.
        test::queuePlacement(*platform, choose, &shown);
        QCOMPARE(SetEventPlaceFonster::DoDialog(mode), result);
        QCOMPARE(shown, offered);
    }

    void eachRunStartsWithTheFullList()
    {
        // Mode 1 cuts the list to two items. A following mode 4 run must again offer all four and
        // default to index 3, so the shorter list cannot carry over from one run to the next.
        QStringList shown;
        test::queuePlacement(*platform);
        SetEventPlaceFonster::DoDialog(1);
        test::queuePlacement(*platform, QString(), &shown);
        QCOMPARE(SetEventPlaceFonster::DoDialog(4), 3);
        QCOMPARE(shown.size(), 4);
    }

    void escapeAndClosingDoNotEndIt_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close") << false;
    }
    void escapeAndClosingDoNotEndIt()
    {
        QFETCH(bool, escape);
        platform->queueDialog([escape](QDialog& dialog) {
            auto& placement = dynamic_cast<SetEventPlaceFonster&>(dialog);
            placement.show();
            // Index 0 is First, so DoDialog returns 0 rather than mode 1's default 1, showing the
            // pick outlasts the Escape or close.
            placement.PopupPlacering->setCurrentIndex(0);
            if (escape)
                QTest::keyClick(&placement, Qt::Key_Escape);
            else
                placement.close();
            // On failure QVERIFY returns from the function it sits in. It is wrapped in a void
            // lambda called at once because the outer lambda must return an int.
            [&] { QVERIFY(placement.isVisible()); }();
            QTest::keyClick(&placement, Qt::Key_Return); // Return presses OK
            [&] { QVERIFY(!placement.isVisible()); }();
            return placement.result();
        });
        QCOMPARE(SetEventPlaceFonster::DoDialog(1), 0);
    }

    void windowAndControls()
    {
        platform->queueDialog([](QDialog& dialog) {
            auto& placement = dynamic_cast<SetEventPlaceFonster&>(dialog);
            [&] {
                QCOMPARE(placement.size(), QSize(260, 161));
                // Equal minimum and maximum sizes keep the 260 by 161 window from being resized.
                QCOMPARE(placement.minimumSize(), placement.maximumSize());
                QVERIFY(!(placement.windowFlags() & Qt::WindowCloseButtonHint));
                QCOMPARE(placement.findChild<QLabel*>("Label2")->geometry(), QRect(20, 14, 254, 20));
                QCOMPARE(placement.PushButton1->geometry(), QRect(160, 121, 80, 20));
                QVERIFY(placement.PushButton1->isDefault());
                QCOMPARE(placement.PopupPlacering->geometry(), QRect(20, 46, 220, 20));
                QVERIFY(placement.findChild<QWidget*>("CheckBox1")->isHidden());
                const QFontMetrics metrics = placement.fontMetrics();
                // Both captions must fit the 220-pixel-wide list: the placement label as it is,
                // and the Before item with 40 pixels to spare.
                QVERIFY(metrics.horizontalAdvance(DynStrings::strDiaPlacement()) <= 220);
                QVERIFY(metrics.horizontalAdvance(DynStrings::strDiaPlaceBefore()) + 40 <= 220);
            }();
            placement.PushButton1->click();
            return placement.result();
        });
        SetEventPlaceFonster::DoDialog(2);
    }

    void buttonSaysOkInEveryLanguage()
    {
        auto& app = *qApp;
        // With Swedish loaded, the label and the first item are translated, while the button's
        // shown text still reads OK.
        QVERIFY(loadTranslations(app, QStringLiteral(ORLEV_TEST_TRANSLATIONS_DIR),
                                 QLocale(QLocale::Swedish, QLocale::Sweden)));
        QString caption, label, first;
        platform->queueDialog([&](QDialog& dialog) {
            auto& placement = dynamic_cast<SetEventPlaceFonster&>(dialog);
            caption = AccessKeys::shownText(placement.PushButton1->text());
            label = placement.findChild<QLabel*>("Label2")->text();
            first = placement.PopupPlacering->itemText(0);
            placement.PushButton1->click();
            return placement.result();
        });
        SetEventPlaceFonster::DoDialog(2);
        // The translators are removed before the comparisons, since a failing QCOMPARE returns at
        // once and would leave Swedish loaded.
        for (QTranslator* translator : app.findChildren<QTranslator*>())
            QCoreApplication::removeTranslator(translator);
        QCOMPARE(caption, QStringLiteral("OK"));
        QCOMPARE(label, QStringLiteral("Placera händelsen:"));
        QCOMPARE(first, QStringLiteral("Först"));
    }
};

QTEST_MAIN(PlacementDialogTest)
#include "tst_placementdialog.moc"
