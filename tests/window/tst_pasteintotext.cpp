// Pasting into the program's multi-line text fields -- the report window's
// text and every text area of the element editors -- as a user pastes: with
// Ctrl+V and with a middle click, while the clipboard holds text and while
// it holds nothing, as it does under X11 when no program holds it. A paste
// of nothing leaves the field as it was (and the program running); a paste
// of text lands once, beside what was typed before it. Rich text that names
// a file (a picture, a style sheet, a background), pasted or dropped, opens
// nothing, whether it comes as HTML, as Qt's own rich text or as HTML inside
// markdown: a named pipe is not opened, /dev/zero not read; the text around
// a picture lands without it.
#include "AddressSpaceLimit.h"
#include "SampleDialogs.h"
#include "SampleWindowTestCase.h"
#include "WatchedPipe.h"

#include "window/LopTextFonster.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>
#include <new>

using namespace orlev;

namespace {

enum class Gesture { CtrlV, MiddleClick, Drop };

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

// The document a text area shows.
QTextDocument* documentOf(QAbstractScrollArea& field)
{
    if (auto* rich = qobject_cast<QTextEdit*>(&field))
        return rich->document();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&field))
        return plain->document();
    return nullptr;
}

// Markdown first, as a markdown editor or a Qt program copying markdown
// offers it: Qt's text areas take it before anything else, the plain ones
// too.
void setMarkdown(QMimeData& data, const QString& markdown)
{
    data.setData(QStringLiteral("text/markdown"), markdown.toUtf8());
    data.setText(markdown);
}

// Data that names the file `pipe` (or /dev/zero) in the way `kind` says,
// around a picture or in the text's styles, with "before" and a bold
// "after" as its text (in paragraphs of their own in markdown that holds
// HTML between them).
QMimeData* namingData(const QString& kind, const QString& pipe)
{
    const QString address = QUrl::fromLocalFile(pipe).toString();
    // Qt's markdown reader hands HTML between paragraphs to its HTML reader.
    const auto markdownAround = [](const QString& html) { return "before\n\n" + html + "\n\n**after**"; };
    auto* data = new QMimeData;
    if (kind == "picture")
        data->setHtml("before<img src=\"" + address + "\"><b>after</b>");
    else if (kind == "picture by path")
        data->setHtml("before<img src=\"" + pipe + "\" width=\"20\" height=\"20\"><b>after</b>");
    else if (kind == "picture of /dev/zero")
        data->setHtml(QStringLiteral("before<img src=\"file:///dev/zero\"><b>after</b>"));
    else if (kind == "background")
        data->setHtml("<span style=\"background-image:url(" + address + ")\">before</span><b>after</b>");
    else if (kind == "style sheet")
        data->setHtml("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"" + address
                      + "\"></head><body>before<b>after</b></body></html>");
    else if (kind == "Qt's rich text") {
        // As an older Qt program offers it; a plain-text field takes the
        // plain text beside it.
        data->setData(QStringLiteral("application/x-qrichtext"),
                      QString("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"" + address
                              + "\"></head><body><span style=\"background-image:url(" + address
                              + ")\">before</span><b>after</b></body></html>")
                          .toUtf8());
        data->setText(QStringLiteral("beforeafter"));
    } else if (kind == "markdown picture")
        setMarkdown(*data, "before![picture](" + address + ")**after**");
    else if (kind == "markdown background")
        setMarkdown(*data, markdownAround("<span style=\"background-image:url(" + address + ")\">between</span>"));
    else if (kind == "markdown style sheet")
        setMarkdown(*data, markdownAround("<link rel=\"stylesheet\" type=\"text/css\" href=\"" + address + "\" />"));
    else if (kind == "markdown @import")
        setMarkdown(*data, markdownAround("<style>@import url(" + address + ");</style>"));
    else if (kind == "file address") {
        // A file dragged from a file manager.
        data->setUrls({QUrl::fromLocalFile(pipe)});
        data->setText(pipe);
    }
    return data;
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

// A middle click pastes the selection, which the offscreen platform does
// not have (a middle click there pastes nothing whatever the selection
// holds): such a row runs on X11 instead. True when the row ran there.
bool ranOnX11(Gesture gesture)
{
    if (gesture != Gesture::MiddleClick || QGuiApplication::clipboard()->supportsSelection())
        return false;
    runRowOnX11();
    return true;
}

// Where a paste with `gesture` takes its data from.
QClipboard::Mode clipboardOf(Gesture gesture)
{
    return gesture == Gesture::MiddleClick ? QClipboard::Selection : QClipboard::Clipboard;
}

// Pastes into `field` as a user does with `gesture`: Ctrl+V, a middle click
// near the end of what shows, or the drag of `dropped` from another program
// dropped there.
void pasteWith(Gesture gesture, QAbstractScrollArea& field, const QMimeData* dropped = nullptr)
{
    QWidget* target = field.viewport();
    const QPoint end = target->rect().bottomRight() - QPoint(4, 4);
    if (gesture == Gesture::CtrlV) {
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    } else if (gesture == Gesture::MiddleClick) {
        QTest::mouseClick(target, Qt::MiddleButton, {}, end);
    } else if (dropped) {
        QDragEnterEvent enter(end, Qt::CopyAction, dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(end, Qt::CopyAction, dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(end), Qt::CopyAction, dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
}

} // namespace

Q_DECLARE_METATYPE(Gesture)

class PasteIntoTextTest : public test::SampleWindowTestCase {
    Q_OBJECT

    // Opens the field as the user reaches it and hands it to `use`: the
    // report from the document window's Create Text Document, an editor's
    // text area (`control` of `dialog`) from its Edit Part on the selected
    // element. The editor is cancelled afterwards.
    void useField(const QString& dialog, const QString& control,
                  const std::function<void(QAbstractScrollArea&)>& use)
    {
        if (dialog.isEmpty()) {
            QVERIFY(test::triggerCommand(*window, "FileExporteraText"));
            const QList<QPointer<LopTextFonster>> reports = LopTextFonster::openWindows();
            QCOMPARE(reports.size(), 1);
            QVERIFY(QTest::qWaitForWindowExposed(reports.first()));
            use(*reports.first()->TextYta());
        } else {
            QVERIFY(test::runDialogOf(*window, *platform, dialog, [&](QDialog& editor) {
                editor.show();
                if (auto* field = editor.findChild<QAbstractScrollArea*>(control))
                    use(*field);
                editor.reject();
                return editor.result();
            }));
            QCOMPARE(platform->dialogsRun.size(), 1);
        }
    }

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
        if (ranOnX11(gesture))
            return;
        if (holdsText)
            QGuiApplication::clipboard()->setText(kPasted, clipboardOf(gesture));
        else
            holdNothing(clipboardOf(gesture));

        bool pasted = false;
        const auto pasteInto = [&](QAbstractScrollArea& field) {
            QTest::keyClicks(&field, kTyped);
            const QString before = fieldText(field);
            QVERIFY(before.contains(kTyped));
            pasteWith(gesture, field);
            QString after = fieldText(field);
            QCOMPARE(after.count(kPasted), holdsText ? 1 : 0);
            QCOMPARE(after.remove(kPasted), before);
            pasted = true;
        };

        useField(dialog, control, pasteInto);
        QVERIFY(pasted);
        QVERIFY(!window->document().isChanged());
    }

    void pasteOpensNothingItNames_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("control");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QString>("kind");     // what names the file (namingData)
        QTest::addColumn<QString>("expected"); // the text pasted; "pipe" for the pipe's name
        QTest::addColumn<bool>("styled");      // the text pasted keeps its styles

        struct Row {
            const char* field;
            const char* dialog;
            const char* control;
            const char* kind;
            QList<Gesture> gestures;
        };
        const QList<Gesture> pasteAndDrop{Gesture::CtrlV, Gesture::Drop};
        const QList<Gesture> every{Gesture::CtrlV, Gesture::MiddleClick, Gesture::Drop};
        const Row rows[] = {
            {"report window", "", "", "picture", every},
            {"report window", "", "", "picture by path", pasteAndDrop},
            {"report window", "", "", "picture of /dev/zero", every},
            {"report window", "", "", "background", pasteAndDrop},
            {"report window", "", "", "style sheet", pasteAndDrop},
            {"report window", "", "", "Qt's rich text", pasteAndDrop},
            {"report window", "", "", "markdown picture", pasteAndDrop},
            {"report window", "", "", "markdown background", pasteAndDrop},
            {"report window", "", "", "markdown style sheet", pasteAndDrop},
            {"report window", "", "", "markdown @import", pasteAndDrop},
            {"report window", "", "", "file address", {Gesture::Drop}},
            // A plain-text field: it takes markdown as Qt's plain-text
            // fields do, and the plain text beside other rich text.
            {"event description", "event", "beskrivningField", "Qt's rich text", pasteAndDrop},
            {"event description", "event", "beskrivningField", "markdown picture", pasteAndDrop},
            {"event description", "event", "beskrivningField", "markdown background", pasteAndDrop},
            {"event description", "event", "beskrivningField", "markdown style sheet", pasteAndDrop},
            {"event description", "event", "beskrivningField", "markdown @import", pasteAndDrop},
        };
        const auto gestureName = [](Gesture gesture) {
            return gesture == Gesture::CtrlV ? "Ctrl+V" : gesture == Gesture::Drop ? "drop" : "middle click";
        };
        const auto expectedOf = [](const QString& kind) {
            if (kind == "file address")
                return QStringLiteral("pipe");
            if (kind == "markdown background")
                return QStringLiteral("before\nbetween\nafter");
            if (kind.startsWith("markdown") && kind != "markdown picture")
                return QStringLiteral("before\nafter");
            return QStringLiteral("beforeafter");
        };
        for (const Row& row : rows) {
            const QString kind = QString::fromLatin1(row.kind);
            const bool plainField = qstrlen(row.dialog) > 0; // every editor's text area is plain
            const bool styled = kind != "file address" && !(plainField && kind == "Qt's rich text");
            for (Gesture gesture : row.gestures) {
                QTest::addRow("%s, %s, %s", row.field, row.kind, gestureName(gesture))
                    << QString::fromLatin1(row.dialog) << QString::fromLatin1(row.control) << gesture << kind
                    << expectedOf(kind) << styled;
            }
        }
    }

    // Text is typed, then the data is pasted or dropped beside it, shown
    // and drawn; memory is bounded meanwhile, so a read of /dev/zero ends
    // the row instead of the machine's memory.
    void pasteOpensNothingItNames()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, control);
        QFETCH(Gesture, gesture);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QFETCH(bool, styled);
        if (ranOnX11(gesture))
            return;
        const test::WatchedPipe pipe;
        QVERIFY(pipe.made());
        const QString pipePath = pipe.path();
        if (expected == "pipe")
            expected = pipePath;
        std::unique_ptr<QMimeData> data(namingData(kind, pipePath));
        if (gesture != Gesture::Drop)
            QGuiApplication::clipboard()->setMimeData(data.release(), clipboardOf(gesture));

        bool pasted = false;
        bool limited = false;
        useField(dialog, control, [&](QAbstractScrollArea& field) {
            QTest::keyClicks(&field, kTyped);
            const QString before = fieldText(field);
            QVERIFY(before.contains(kTyped));
            // Drawn once before the limit: drawing starts its helper threads then.
            QVERIFY(!field.grab().isNull());
            {
                test::AddressSpaceLimit limit(256 * 1024 * 1024);
                if (!limit.active())
                    return;
                limited = true;
                try {
                    pasteWith(gesture, field, data.get());
                    QVERIFY(!field.grab().isNull());
                } catch (const std::bad_alloc&) {
                    QFAIL("the paste read a file until memory ran out");
                }
            }
            QVERIFY2(!pipe.opened(), "the paste opened the pipe its data names");
            QString after = fieldText(field);
            QCOMPARE(after.count(expected), 1);
            QCOMPARE(after.remove(expected), before);
            if (styled) {
                // The pasted text keeps its styles: "after" is bold.
                QTextDocument* document = documentOf(field);
                QVERIFY(document);
                const QTextCursor typed = document->find(kTyped, 0, QTextDocument::FindCaseSensitively);
                const QTextCursor pastedAfter =
                    document->find(QStringLiteral("after"), typed, QTextDocument::FindCaseSensitively);
                QVERIFY(!pastedAfter.isNull());
                QCOMPARE(pastedAfter.charFormat().fontWeight(), int(QFont::Bold));
            }
            pasted = true;
        });
        if (!limited)
            QSKIP("the address space cannot be limited here");
        QVERIFY(pasted);
        QVERIFY(!window->document().isChanged());
    }

    void textAreaLoadsNothingItsTextNames_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("control");
        QTest::newRow("report window") << QString() << QString();
        QTest::newRow("event description") << QStringLiteral("event") << QStringLiteral("beskrivningField");
        QTest::newRow("deviation second description")
            << QStringLiteral("deviation") << QStringLiteral("beskrivningField1");
    }

    // Whatever a text area's text names is answered with nothing, however
    // the text came there: its document, given HTML that names the pipe
    // every way Qt loads, shows it without opening the pipe.
    void textAreaLoadsNothingItsTextNames()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, control);
        const test::WatchedPipe pipe;
        QVERIFY(pipe.made());
        const QString pipePath = pipe.path();
        const QString address = QUrl::fromLocalFile(pipePath).toString();
        bool shown = false;
        useField(dialog, control, [&](QAbstractScrollArea& field) {
            QTextDocument* document = documentOf(field);
            QVERIFY(document);
            document->setHtml("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"" + address
                              + "\"></head><body><span style=\"background-image:url(" + address
                              + ")\">before</span><img src=\"" + address + "\"><img src=\"" + pipePath
                              + "\">after</body></html>");
            QVERIFY(!field.grab().isNull());
            QVERIFY2(!pipe.opened(), "the text area opened the pipe its text names");
            QVERIFY(fieldText(field).startsWith(QStringLiteral("before")));
            shown = true;
        });
        QVERIFY(shown);
    }
};

QTEST_MAIN(PasteIntoTextTest)
#include "tst_pasteintotext.moc"
