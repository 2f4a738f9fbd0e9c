#include "commands/HMenuBar.h"
#include "commands/MessageDialog.h"
#include "diagram/RtfWriter.h"
#include "diagram/RunningTextReport.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "window/LopTextFonster.h"
#include "diagram/StyledText.h"
#include "ScriptedPlatform.h"

#include "CommandWindow.h"
#include "QuestionAnswers.h"
#include "RtfReader.h"
#include "SampleAnalysis.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

using namespace orlev;
using Run = orlev::test::RtfContents::Run;

Q_DECLARE_METATYPE(QList<StyledText::Run>)
Q_DECLARE_METATYPE(QList<Run>)

namespace {

StyledText sampleReport()
{
    StyledText text;
    text.text = QString::fromUtf8("Event1: Pump {A}\nStarts at 7 °C\n\n---\n\n");
    text.boldRuns = {{0, 16}};
    text.fontFamily = QStringLiteral("Calibri");
    text.pointSize = 12;
    return text;
}

// Counts the changes a report window's text area takes while the window is
// on screen: from the moment it is shown on, whatever document it holds.
class ShownChanges : public QObject {
public:
    ShownChanges() { qApp->installEventFilter(this); }
    ~ShownChanges() override { qApp->removeEventFilter(this); }

    int changes = 0;
    QPointer<LopTextFonster> window;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* report = qobject_cast<LopTextFonster*>(watched);
        if (report && event->type() == QEvent::Show && !window) {
            window = report;
            connect(report->TextYta(), &QTextEdit::textChanged, this, [this] { ++changes; });
        }
        return false;
    }
};

// Per character of `text`: whether a bold run covers it.
QList<bool> boldFlags(const StyledText& text)
{
    QList<bool> flags(text.text.size(), false);
    for (const StyledText::Run& run : text.boldRuns) {
        for (int i = run.start; i < run.start + run.length; ++i)
            flags[i] = true;
    }
    return flags;
}

// A report window, shown and active, so its menu's keys reach it.
LopTextFonster* activeReportWindow()
{
    auto* window = LopTextFonster::open(sampleReport(), QStringLiteral("Analysis"));
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the report window did not become active");
    window->TextYta()->setFocus();
    return window;
}

// `count` characters from `pattern` over and over, and `insert` after
// every `every`th of them (every <= 0: nothing inserted).
QString repeated(const QString& pattern, int count, const QString& insert = {}, int every = 0)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        text += pattern.at(i % pattern.size());
        if (every > 0 && i % every == every - 1)
            text += insert;
    }
    return text;
}

// A report window of Create Text Document, run as the user runs it on an
// analysis whose one event has `title` and `description`.
struct ReportOfOneEvent {
    ReportOfOneEvent(const QString& title, const QString& description)
    {
        window = test::showCommandWindow();
        test::showAnalysis(*window, [&](AnalysisDocument& doc) {
            auto event = std::make_unique<Handelse>(title);
            event->beskrivning = description;
            doc.AddHandelse(std::move(event), -1);
        });
        report = RunningTextReport::SkapaLopText(window->document());
        if (test::triggerCommand(*window, "FileExporteraText") && !LopTextFonster::openWindows().isEmpty())
            reportWindow = LopTextFonster::openWindows().last();
    }
    ~ReportOfOneEvent()
    {
        delete reportWindow;
        test::discardWindow(window);
    }

    QPointer<HandelseFonster> window;
    StyledText report;
    QPointer<LopTextFonster> reportWindow;
};

// The longest run of `document`'s text without a break opportunity. To
// find where a line ends in such a run, Qt looks through all of it, for
// every line it holds.
qsizetype longestUnbrokenRun(const QTextDocument& document)
{
    qsizetype longest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, block.text());
        qsizetype start = 0;
        for (qsizetype end = breaks.toNextBoundary(); end > 0; end = breaks.toNextBoundary()) {
            longest = std::max(longest, end - start);
            start = end;
        }
    }
    return longest;
}

// The number of lines `document` is laid out in at `width`.
int linesAt(QTextDocument& document, qreal width)
{
    document.setTextWidth(width);
    document.pageCount(); // lays out the whole text
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

// The first position in `shown` that follows a zero-width space in a
// run of letters, or -1.
int positionAfterAMark(const QTextDocument& shown)
{
    const QString text = shown.toPlainText();
    for (int i = 1; i + 1 < text.size(); ++i) {
        if (text.at(i - 1) == QChar(0x200B) && text.at(i).isLetter())
            return i;
    }
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(std::function<void(QTextEdit&, const QString&)>)

class TestLopTextFonster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheTextAndTitle();
    void savesTheTextAreaAsRtf();
    void cancelWritesNothing();
    void savingAgainReplacesTheFile();
    void aFailedWriteIsReported();
    void openShowsACopyOfTheText();
    void createTextDocumentShowsTheFinishedReport();
    void boldRunsAsTheyStyleTheText_data();
    void boldRunsAsTheyStyleTheText();
    void closingAsksAboutUnsavedEdits_data();
    void closingAsksAboutUnsavedEdits();
    void menuBarReachesSaveAndClose();
    void undoItemsAreOffWhileTheTextKeepsItsUndo();
    void longRunsShowLineByLineAndKeepTheirText_data();
    void longRunsShowLineByLineAndKeepTheirText();
    void zeroWidthSpacesAddedInALongRunAreKept_data();
    void zeroWidthSpacesAddedInALongRunAreKept();

private:
    std::unique_ptr<ScriptedPlatform> platform_;
    QTemporaryDir dir_;
};

void TestLopTextFonster::initTestCase()
{
}

void TestLopTextFonster::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
}

void TestLopTextFonster::cleanup()
{
    platform_.reset();
}

void TestLopTextFonster::showsTheTextAndTitle()
{
    LopTextFonster window;
    QCOMPARE(window.size(), QSize(600, 400));
    QCOMPARE(window.minimumSize(), QSize(64, 64));
    QVERIFY(window.windowTitle().isEmpty());
    window.ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Analysis"));
    QCOMPARE(window.TextYta()->toPlainText(), sampleReport().text);
    QVERIFY(!window.TextYta()->isReadOnly());
    QVERIFY(window.TextYta()->tabChangesFocus());

    // A second text replaces the first, and the first one's document goes.
    StyledText second = sampleReport();
    second.text = QStringLiteral("Event1: Valve\n");
    window.ShowThisText(second, QStringLiteral("Analysis"));
    window.ShowThisText(second, QStringLiteral("Analysis"));
    QCOMPARE(window.TextYta()->toPlainText(), second.text);
    QCOMPARE(window.TextYta()->findChildren<QTextDocument*>().size(), 1);
}

void TestLopTextFonster::savesTheTextAreaAsRtf()
{
    LopTextFonster window;
    window.ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    // A user's edit at the end is part of what is saved.
    QTextCursor cursor = window.TextYta()->textCursor();
    cursor.movePosition(QTextCursor::End);
    window.TextYta()->setTextCursor(cursor);
    QTest::keyClicks(window.TextYta(), QStringLiteral("typed"));

    const QString path = dir_.filePath(QStringLiteral("report.rtf"));
    platform_->queueSaveFile(path);
    QVERIFY(window.FileSave_Action());
    QCOMPARE(platform_->saveFileProposals.size(), 1);
    QVERIFY(platform_->saveFileProposals.first().endsWith(QStringLiteral("TestSaveRTF.rtf")));
    QVERIFY(platform_->saveFileFilters.first().contains(QStringLiteral("*.rtf")));
    QVERIFY(platform_->messages.isEmpty());

    const auto contents = orlev::test::readRtf(test::fileBytes(path));
    QVERIFY(contents.valid);
    QCOMPARE(contents.text, sampleReport().text + QStringLiteral("typed"));
    QCOMPARE(contents.boldRuns(), (QList<Run>{{0, 16}}));
    QCOMPARE(contents.family.first(), QStringLiteral("Calibri"));
    QCOMPARE(contents.pointSize.first(), 12.0);
    QCOMPARE(contents.pointSize.last(), 12.0);
}

void TestLopTextFonster::cancelWritesNothing()
{
    LopTextFonster window;
    window.ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
    platform_->queueSaveFile(QString());
    QVERIFY(window.FileSave_Action());
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
    QVERIFY(!QFile::exists(platform_->saveFileProposals.first()));
    QVERIFY(platform_->messages.isEmpty());
    QCOMPARE(platform_->beeps, 0);
    QCOMPARE(window.TextYta()->toPlainText(), sampleReport().text);
}

void TestLopTextFonster::savingAgainReplacesTheFile()
{
    LopTextFonster window;
    window.ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    const QString path = dir_.filePath(QStringLiteral("twice.rtf"));
    platform_->queueSaveFile(path);
    window.FileSave_Action();
    window.TextYta()->setPlainText(QStringLiteral("second"));
    platform_->queueSaveFile(path);
    window.FileSave_Action();
    QCOMPARE(orlev::test::readRtf(test::fileBytes(path)).text, QStringLiteral("second"));
}

void TestLopTextFonster::aFailedWriteIsReported()
{
    LopTextFonster window;
    window.ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    const QString path = dir_.filePath(QStringLiteral("missing/folder/report.rtf"));
    platform_->queueSaveFile(path);
    QVERIFY(window.FileSave_Action());
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(platform_->messages.first().contains(QStringLiteral("report.rtf")));
    QVERIFY(!QFile::exists(path));
}

void TestLopTextFonster::openShowsACopyOfTheText()
{
    StyledText text = sampleReport();
    QPointer<LopTextFonster> first = LopTextFonster::open(text, QStringLiteral("Doc"));
    text.text = QStringLiteral("Event1: Valve\n");
    text.boldRuns = {{0, 13}};
    QPointer<LopTextFonster> second = LopTextFonster::open(text, QStringLiteral("Doc"));

    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("Doc"));
    QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
    // Each window keeps its own text: the second report leaves the first alone.
    QCOMPARE(first->TextYta()->toPlainText(), sampleReport().text);
    QCOMPARE(second->TextYta()->toPlainText(), QStringLiteral("Event1: Valve\n"));
    QCOMPARE(orlev::test::readRtf(first->rtfData()).boldRuns(), (QList<Run>{{0, 16}}));
    QCOMPARE(orlev::test::readRtf(second->rtfData()).boldRuns(), (QList<Run>{{0, 13}}));
    delete first;
    delete second;
}

// Create Text Document as the user runs it: the report window takes the
// report as one finished document (a document already on screen would be
// laid out again for each of the many bold runs, minutes for a long report),
// with the report's text, bold runs, font and size exactly, and nothing to
// undo or save yet.
void TestLopTextFonster::createTextDocumentShowsTheFinishedReport()
{
    QPointer<HandelseFonster> window = test::showCommandWindow();
    test::showAnalysis(*window, [](AnalysisDocument& doc) { test::buildSampleAnalysis(doc); });
    const StyledText report = RunningTextReport::SkapaLopText(window->document());
    QVERIFY(report.boldRuns.size() > 10);

    ShownChanges shown;
    QVERIFY(test::triggerCommand(*window, "FileExporteraText"));
    QVERIFY(shown.window);
    QPointer<LopTextFonster> reportWindow = shown.window;
    QVERIFY(reportWindow->isVisible());
    QVERIFY2(shown.changes <= 1, qPrintable(QStringLiteral("%1 changes on screen").arg(shown.changes)));

    QTextDocument* document = reportWindow->TextYta()->document();
    QCOMPARE(reportWindow->TextYta()->toPlainText(), report.text);
    const auto contents = test::readRtf(reportWindow->rtfData());
    QCOMPARE(contents.text, report.text);
    const QList<bool> bold = boldFlags(report);
    for (int i = 0; i < report.text.size(); ++i) {
        if (report.text.at(i) == u'\n')
            continue;
        QVERIFY2(contents.bold.at(i) == bold.at(i), qPrintable(QStringLiteral("character %1").arg(i)));
        QCOMPARE(contents.family.at(i), QStringLiteral("Calibri"));
        QCOMPARE(contents.pointSize.at(i), 12.0);
    }
    QVERIFY(!document->isModified());
    QVERIFY(!document->isUndoAvailable());

    delete reportWindow;
    test::discardWindow(window);
}

void TestLopTextFonster::boldRunsAsTheyStyleTheText_data()
{
    QTest::addColumn<QList<StyledText::Run>>("runs");
    QTest::addColumn<QList<Run>>("shown");
    QTest::newRow("apart") << QList<StyledText::Run>{{0, 2}, {4, 3}} << QList<Run>{{0, 2}, {4, 3}};
    QTest::newRow("touching") << QList<StyledText::Run>{{0, 2}, {2, 3}} << QList<Run>{{0, 5}};
    QTest::newRow("overlapping, out of order") << QList<StyledText::Run>{{5, 4}, {1, 6}, {2, 1}}
                                               << QList<Run>{{1, 8}};
    QTest::newRow("past either end") << QList<StyledText::Run>{{-3, 4}, {8, 40}} << QList<Run>{{0, 1}, {8, 2}};
    QTest::newRow("empty and negative lengths") << QList<StyledText::Run>{{3, 0}, {6, -2}} << QList<Run>{};
}

// Runs may touch, overlap or come in any order: the text shows each
// character bold exactly when some run covers it.
void TestLopTextFonster::boldRunsAsTheyStyleTheText()
{
    QFETCH(QList<StyledText::Run>, runs);
    QFETCH(QList<Run>, shown);
    StyledText text;
    text.text = QStringLiteral("abcdefghij");
    text.boldRuns = runs;
    text.fontFamily = QStringLiteral("Calibri");
    text.pointSize = 12;
    LopTextFonster window;
    window.ShowThisText(text, QStringLiteral("Runs"));
    const auto contents = test::readRtf(window.rtfData());
    QCOMPARE(contents.text, text.text);
    QCOMPARE(contents.boldRuns(), shown);
}

void TestLopTextFonster::closingAsksAboutUnsavedEdits_data()
{
    QTest::addColumn<QString>("edit");     // "", "typed", "typed, undone", "typed, saved"
    QTest::addColumn<bool>("byKey");       // Ctrl+W, or the close box
    QTest::addColumn<int>("answer");       // the question's result code; -1: no question
    QTest::addColumn<QString>("saveTo");   // the file chosen on Yes: "" Cancel, "bad" unwritable
    QTest::addColumn<bool>("closes");

    const int none = -1;
    const int yes = QDialog::Accepted;
    const int cancel = QDialog::Rejected;
    const int no = dialogFonster::kNoResultCode;
    QTest::newRow("untouched closes at once") << "" << true << none << "" << true;
    QTest::newRow("untouched, close box") << "" << false << none << "" << true;
    QTest::newRow("typing undone closes at once") << "typed, undone" << true << none << "" << true;
    QTest::newRow("saved edits close at once") << "typed, saved" << true << none << "" << true;
    QTest::newRow("Yes saves, then closes") << "typed" << true << yes << "saved.rtf" << true;
    QTest::newRow("Yes, file choice cancelled: stays") << "typed" << false << yes << "" << false;
    QTest::newRow("Yes, write fails: stays") << "typed" << true << yes << "bad" << false;
    QTest::newRow("No closes without saving") << "typed" << true << no << "" << true;
    QTest::newRow("Cancel keeps it") << "typed" << true << cancel << "" << false;
    QTest::newRow("question's close box keeps it") << "typed" << false << 57 << "" << false;
}

// Text typed into the report window is not closed away without the save
// question; saving goes through the window's own Save as RTF.
void TestLopTextFonster::closingAsksAboutUnsavedEdits()
{
    QFETCH(QString, edit);
    QFETCH(bool, byKey);
    QFETCH(int, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, closes);

    QPointer<LopTextFonster> window = activeReportWindow();
    QTextEdit* text = window->TextYta();
    text->moveCursor(QTextCursor::End);
    if (!edit.isEmpty())
        QTest::keyClicks(text, QStringLiteral("typed"));
    if (edit == QStringLiteral("typed, undone"))
        QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    if (edit == QStringLiteral("typed, saved")) {
        platform_->queueSaveFile(dir_.filePath(QStringLiteral("first.rtf")));
        QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("first.rtf"))));
    }
    const int choosersBefore = platform_->saveFileProposals.size();

    test::Question seen;
    if (answer != -1)
        test::answerQuestionWith(*platform_, answer, &seen);
    const QString path = saveTo == QStringLiteral("bad") ? dir_.filePath(QStringLiteral("missing/report.rtf"))
                         : saveTo.isEmpty()              ? QString()
                                                         : dir_.filePath(saveTo);
    const bool choosing = answer == QDialog::Accepted;
    if (choosing)
        platform_->queueSaveFile(path);

    if (byKey)
        QTest::keyClick(text, Qt::Key_W, Qt::ControlModifier);
    else
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(platform_->dialogsRun.size(), answer == -1 ? 0 : 1);
    QCOMPARE(platform_->unansweredRequests, 0);
    if (answer != -1) {
        QCOMPARE(seen.title, QStringLiteral("Warning!"));
        QCOMPARE(seen.statement, QStringLiteral("Do you want to save changes before closing?"));
        QCOMPARE(seen.buttons, (QStringList{"Yes", "Cancel", "No"}));
    }
    QCOMPARE(platform_->saveFileProposals.size(), choosersBefore + (choosing ? 1 : 0));
    QCOMPARE(window.isNull(), closes);
    QCOMPARE(platform_->messages.size(), saveTo == QStringLiteral("bad") ? 1 : 0);
    if (choosing && !path.isEmpty() && saveTo != QStringLiteral("bad"))
        QCOMPARE(test::readRtf(test::fileBytes(path)).text, sampleReport().text + QStringLiteral("typed"));
    if (!closes) {
        // The typed text stays, still unsaved: the next close asks again.
        QVERIFY(window->isVisible());
        QCOMPARE(text->toPlainText(), sampleReport().text + QStringLiteral("typed"));
        test::answerQuestionWith(*platform_, dialogFonster::kNoResultCode);
        QVERIFY(window->close());
        QCOMPARE(platform_->dialogsRun.size(), 2);
    }
    delete window;
}

void TestLopTextFonster::menuBarReachesSaveAndClose()
{
    QPointer<LopTextFonster> window = new LopTextFonster;
    window->show();
    window->ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    auto* menus = qobject_cast<HMenuBar*>(window->menuWidget());
    QVERIFY(menus);
    QVERIFY(menus->isCommandAvailable(QStringLiteral("FileSave")));
    QVERIFY(menus->isCommandAvailable(QStringLiteral("FileClose")));
    QVERIFY(!menus->isCommandAvailable(QStringLiteral("FileExporteraBild")));

    const QString path = dir_.filePath(QStringLiteral("menu.rtf"));
    platform_->queueSaveFile(path);
    QVERIFY(menus->dispatch(QStringLiteral("FileSave")));
    QVERIFY(QFile::exists(path));
    QVERIFY(menus->dispatch(QStringLiteral("FileClose")));
    QTRY_VERIFY(window.isNull());
}

void TestLopTextFonster::undoItemsAreOffWhileTheTextKeepsItsUndo()
{
    QPointer<LopTextFonster> window = new LopTextFonster;
    window->show();
    window->ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* menus = qobject_cast<HMenuBar*>(window->menuWidget());
    QVERIFY(menus);
    menus->refresh();
    QVERIFY(!menus->item(QStringLiteral("EditUndo"))->isEnabled());
    QVERIFY(!menus->item(QStringLiteral("EditRedo"))->isEnabled());

    QTextEdit* text = window->TextYta();
    text->setFocus();
    const QString before = text->toPlainText();
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, QStringLiteral("typed"));
    QCOMPARE(text->toPlainText(), before + QStringLiteral("typed"));
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text->toPlainText(), before);
    delete window;
}

void TestLopTextFonster::longRunsShowLineByLineAndKeepTheirText_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    const QString zeroWidthSpace(QChar(0x200B));
    QTest::newRow("a title that is one long run") << repeated(letters, 4000) << QString();
    QTest::newRow("a description that is one long run") << QStringLiteral("Event") << repeated(letters, 4000);
    QTest::newRow("ordinary words") << repeated(letters, 4000, QStringLiteral(" "), 8)
                                    << repeated(letters, 4000, QStringLiteral(" "), 8);
    // A no-break space is no break opportunity.
    QTest::newRow("words joined by no-break spaces") << QStringLiteral("Event")
                                                     << repeated(letters, 4000, QString(QChar(0xA0)), 8);
    // Accents, a joining accent and a letter beyond 16 bits, which no mark
    // may part from its letter.
    QTest::newRow("letters beyond ASCII, pairs and joining marks")
        << QString::fromUtf8("Pump") << repeated(QString::fromUtf8("\u00e9e\u0301\U0001D400a\u00e5"), 4000);
    // The text's own zero-width spaces are part of it, whatever is shown.
    QTest::newRow("a run with zero-width spaces of its own")
        << repeated(letters, 4000, zeroWidthSpace, 600) << repeated(letters, 4000, zeroWidthSpace, 300);
}

// Create Text Document on an event whose title or description is one long
// run without a break opportunity (a pasted token or encoded blob): the
// report window shows it wrapped at its width with every line found where
// the text may break, which takes Qt a line's worth of work per line instead
// of a look to the end of the run; what the window saves and copies is the
// report's text, and its RTF is the report's RTF byte for byte.
void TestLopTextFonster::longRunsShowLineByLineAndKeepTheirText()
{
    QFETCH(QString, title);
    QFETCH(QString, description);
    ReportOfOneEvent made(title, description);
    QVERIFY(made.reportWindow);
    QTextEdit* area = made.reportWindow->TextYta();
    QVERIFY(made.report.text.contains(description));

    // Qt never looks through more than a dozen lines for a line's end, and
    // the text wraps at the window's width as it would without that: lines
    // end a few characters early at most.
    QTextDocument asItIs;
    asItIs.setDefaultFont(area->document()->defaultFont());
    made.report.applyTo(asItIs);
    QVERIFY2(longestUnbrokenRun(*area->document()) <= 1000,
             qPrintable(QString::number(longestUnbrokenRun(*area->document()))));
    // Nothing is put inside a character: between a letter and its accent,
    // or between the halves of a pair.
    const QString shown = area->document()->toPlainText();
    for (qsizetype i = shown.indexOf(QChar(0x200B)); i >= 0 && i + 1 < shown.size();
         i = shown.indexOf(QChar(0x200B), i + 1)) {
        QVERIFY2(!shown.at(i + 1).isMark() && !shown.at(i + 1).isLowSurrogate(),
                 qPrintable(QStringLiteral("a character parted at %1").arg(i)));
    }
    const qreal width = area->document()->textWidth();
    QVERIFY(width > 100);
    const int lines = linesAt(*area->document(), width);
    const int linesAsItIs = linesAt(asItIs, width);
    QVERIFY2(lines <= linesAsItIs * 1.15 + 1, qPrintable(QStringLiteral("%1 lines, %2 without marks").arg(lines).arg(linesAsItIs)));

    // File > Save writes the report's RTF: the text and its bold runs.
    const QString path = dir_.filePath(QStringLiteral("long.rtf"));
    platform_->queueSaveFile(path);
    QVERIFY(made.reportWindow->FileSave_Action());
    const QByteArray saved = test::fileBytes(path);
    QCOMPARE(saved, RtfWriter::write(RtfWriter::paragraphsOf(asItIs)));
    const auto contents = test::readRtf(saved);
    QCOMPARE(contents.text, made.report.text);
    QCOMPARE(contents.boldRuns(), (QList<Run>{{0, static_cast<int>(made.report.boldRuns.first().length)}}));

    // Select All and Copy give what they give of the report's text, as
    // plain text and as rich text.
    QGuiApplication::clipboard()->clear();
    area->setFocus();
    QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    const QTextDocumentFragment all(&asItIs);
    QCOMPARE(copied->text(), all.toPlainText());
    QTextDocument rich;
    rich.setHtml(copied->html());
    QTextDocument richAsItIs;
    richAsItIs.setHtml(all.toHtml());
    QCOMPARE(rich.toPlainText(), richAsItIs.toPlainText());
    QVERIFY(!area->document()->isModified());
}

void TestLopTextFonster::zeroWidthSpacesAddedInALongRunAreKept_data()
{
    using Add = std::function<void(QTextEdit&, const QString&)>;
    QTest::addColumn<Add>("add");
    QTest::newRow("typed") << Add([](QTextEdit& area, const QString& text) {
        for (const QChar character : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(&area, &press);
        }
    });
    QTest::newRow("pasted") << Add([](QTextEdit& area, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier);
    });
}

// A zero-width space the user types or pastes into a long run, even right
// after one of the marks the run is shown with, is saved with the text.
void TestLopTextFonster::zeroWidthSpacesAddedInALongRunAreKept()
{
    using Add = std::function<void(QTextEdit&, const QString&)>;
    QFETCH(Add, add);
    ReportOfOneEvent made(QStringLiteral("Event"), repeated(QStringLiteral("abcdefghijklmnopqrstuvwxyz"), 2000));
    QVERIFY(made.reportWindow);
    QTextEdit* area = made.reportWindow->TextYta();
    const int at = positionAfterAMark(*area->document());
    QVERIFY(at > 0);
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(at);
    area->setTextCursor(cursor);
    area->setFocus();
    const QString added = QStringLiteral("x") + QChar(0x200B) + QStringLiteral("y");
    add(*area, added);
    QCOMPARE(area->textCursor().position(), at + added.size());

    // In the report's text the cursor stood after the text that the marks
    // before it follow.
    const int marksBefore = static_cast<int>(area->document()->toPlainText().left(at).count(QChar(0x200B)));
    const QString expected = QString(made.report.text).insert(at - marksBefore, added);
    const QString path = dir_.filePath(QStringLiteral("added.rtf"));
    platform_->queueSaveFile(path);
    QVERIFY(made.reportWindow->FileSave_Action());
    QCOMPARE(test::readRtf(test::fileBytes(path)).text, expected);
}

QTEST_MAIN(TestLopTextFonster)
#include "tst_loptextfonster.moc"
