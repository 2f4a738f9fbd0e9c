// Pasting into the program's multi-line text fields -- the report window's
// text and every text area of the element editors -- as a user pastes: with
// Ctrl+V and with a middle click, while the clipboard holds text and while
// it holds nothing, as it does under X11 when no program holds it. A paste
// of nothing leaves the field as it was (and the program running); a paste
// of text lands once, beside what was typed before it.
#include "SampleDialogs.h"
#include "SampleWindowTestCase.h"

#include "window/LopTextFonster.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTextEdit>
#include <QtTest>

using namespace orlev;

namespace {

enum class Gesture { CtrlV, MiddleClick };

const QString kPasted = QStringLiteral("Pasted words");
const QString kTyped = QStringLiteral("Typed ");

// Leaves the clipboard (or the selection) holding nothing, as it is under
// X11 when no program holds it. On X11 itself nobody holds it then. The
// other platforms hold what X11 hands out in that state instead: data
// without a single format.
void holdNothing(QClipboard::Mode mode)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QGuiApplication::clipboard()->clear(mode);
    else
        QGuiApplication::clipboard()->setMimeData(new QMimeData, mode);
}

QString fieldText(const QAbstractScrollArea& field)
{
    return field.property("plainText").toString();
}

// Runs the current row again in a run of this test program of its own, on
// an X server of its own through the X11 platform, where nothing holds the
// clipboard or the selection until the row puts something there.
void runRowOnX11()
{
    const QString runner = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (runner.isEmpty())
        QSKIP("xvfb-run is not installed: this row needs an X server");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // No desktop session comes with that X server: without this the D-Bus
    // library would try to start a session bus for it (and keep what the
    // failed try allocated until the end).
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    const QString row = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char(':')
                        + QString::fromLatin1(QTest::currentDataTag());
    run.start(runner, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                       QCoreApplication::applicationFilePath(), row});
    QVERIFY2(run.waitForFinished(120000), "the run on an X server did not end");
    const QByteArray output = run.readAll();
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());
}

} // namespace

Q_DECLARE_METATYPE(Gesture)

class PasteIntoTextTest : public test::SampleWindowTestCase {
    Q_OBJECT

private slots:
    void cleanup()
    {
        qDeleteAll(LopTextFonster::openWindows());
        SampleWindowTestCase::cleanup();
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->clear(QClipboard::Selection);
    }

    void pasteLandsOrDoesNothing_data()
    {
        QTest::addColumn<QString>("dialog");  // an editor (SampleDialogs.h); none: the report window
        QTest::addColumn<QString>("control"); // the text area's name in that editor
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<bool>("holdsText");

        struct Field {
            const char* name;
            const char* dialog;
            const char* control;
            bool middleClick; // middle-click rows too
        };
        const Field fields[] = {
            {"report window", "", "", true},
            {"event description", "event", "beskrivningField", true},
            {"event column text", "event", "kolumnDataField", false},
            {"deviation description", "deviation", "beskrivningField", false},
            {"deviation second description", "deviation", "beskrivningField1", false},
            {"barrier description", "barrier", "beskrivningField", false},
            {"cause description", "cause", "beskrivningField", false},
            {"text box description", "text box", "beskrivningField", false},
        };
        for (const Field& field : fields) {
            for (Gesture gesture : {Gesture::CtrlV, Gesture::MiddleClick}) {
                if (gesture == Gesture::MiddleClick && !field.middleClick)
                    continue;
                for (bool holdsText : {false, true}) {
                    QTest::addRow("%s, %s, %s", field.name,
                                  gesture == Gesture::CtrlV ? "Ctrl+V" : "middle click",
                                  holdsText ? "text" : "nothing")
                        << QString::fromLatin1(field.dialog) << QString::fromLatin1(field.control) << gesture
                        << holdsText;
                }
            }
        }
    }

    // The field reached as the user reaches it: the report from the
    // document window's Create Text Document, an editor from its Edit Part
    // on the selected element. Text is typed, then pasted.
    void pasteLandsOrDoesNothing()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, control);
        QFETCH(Gesture, gesture);
        QFETCH(bool, holdsText);
        // The offscreen platform has no selection, so a middle click there
        // pastes nothing whatever the selection holds: such a row runs on X11.
        if (gesture == Gesture::MiddleClick && !QGuiApplication::clipboard()->supportsSelection()) {
            runRowOnX11();
            return;
        }
        const QClipboard::Mode mode =
            gesture == Gesture::CtrlV ? QClipboard::Clipboard : QClipboard::Selection;
        if (holdsText)
            QGuiApplication::clipboard()->setText(kPasted, mode);
        else
            holdNothing(mode);

        bool pasted = false;
        const auto pasteInto = [&](QAbstractScrollArea& field) {
            QTest::keyClicks(&field, kTyped);
            const QString before = fieldText(field);
            QVERIFY(before.contains(kTyped));
            if (gesture == Gesture::CtrlV) {
                QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
            } else {
                const QRect area = field.viewport()->rect();
                QTest::mouseClick(field.viewport(), Qt::MiddleButton, {}, area.bottomRight() - QPoint(4, 4));
            }
            QString after = fieldText(field);
            QCOMPARE(after.count(kPasted), holdsText ? 1 : 0);
            QCOMPARE(after.remove(kPasted), before);
            pasted = true;
        };

        if (dialog.isEmpty()) {
            QVERIFY(test::triggerCommand(*window, "FileExporteraText"));
            const QList<QPointer<LopTextFonster>> reports = LopTextFonster::openWindows();
            QCOMPARE(reports.size(), 1);
            QVERIFY(QTest::qWaitForWindowExposed(reports.first()));
            pasteInto(*reports.first()->TextYta());
        } else {
            QVERIFY(test::runDialogOf(*window, *platform, dialog, [&](QDialog& editor) {
                editor.show();
                if (auto* field = editor.findChild<QAbstractScrollArea*>(control))
                    pasteInto(*field);
                editor.reject();
                return editor.result();
            }));
            QCOMPARE(platform->dialogsRun.size(), 1);
        }
        QVERIFY(pasted);
        QVERIFY(!window->document().isChanged());
    }
};

QTEST_MAIN(PasteIntoTextTest)
#include "tst_pasteintotext.moc"
