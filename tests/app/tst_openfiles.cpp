#include "app/App.h"
#include "commands/HMenuBar.h"
#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "storage/Autosave.h"
#include "storage/BackgroundWriter.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "model/Handelse.h"
#include "storage/DocumentXml.h"
#include "storage/ImportText.h"
#include "storage/RegularFile.h"
#include "storage/SystemReason.h"
#include "strings/DynStrings.h"
#include "window/chpListbox.h"
#include "AddressSpaceLimit.h"
#include "BytesRead.h"
#include "HangGuard.h"
#include "OtherNames.h"
#include "SpecialFiles.h"
#include "AppTestCase.h"
#include "ChosenWords.h"
#include "CommandWindow.h"
#include "SampleAnalysis.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QStringEncoder>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace orlev;

namespace {

// `text` in `encoding`, behind its byte-order mark when `marked`.
QByteArray encoded(const QString& text, QStringConverter::Encoding encoding, bool marked)
{
    QStringEncoder encoder(encoding, marked ? QStringConverter::Flag::WriteBom
                                            : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

QStringList eventTitles(const AnalysisDocument& document)
{
    QStringList titles;
    for (const auto& event : document.Handelserna)
        titles.append(event->namn);
    return titles;
}

// Each event's title and description, in turn.
QStringList titlesAndDescriptions(const AnalysisDocument& document)
{
    QStringList texts;
    for (const auto& event : document.Handelserna)
        texts << event->namn << event->beskrivning;
    return texts;
}

// `units` behind a byte-order mark, each written whole in the given byte
// order, whatever it holds: 16-bit units for UTF-16, 32-bit for UTF-32.
template <typename Unit>
QByteArray markedUnits(bool bigEndian, std::initializer_list<Unit> units)
{
    QByteArray bytes;
    const auto put = [&](quint32 unit) {
        for (size_t i = 0; i < sizeof(Unit); ++i) {
            const size_t shift = 8 * (bigEndian ? sizeof(Unit) - 1 - i : i);
            bytes.append(char((unit >> shift) & 0xFF));
        }
    };
    put(0xFEFF);
    for (Unit unit : units)
        put(unit);
    return bytes;
}

QByteArray utf16(bool bigEndian, std::initializer_list<char16_t> units)
{
    return markedUnits(bigEndian, units);
}

QByteArray utf32(bool bigEndian, std::initializer_list<char32_t> units)
{
    return markedUnits(bigEndian, units);
}

} // namespace

using Words = QHash<QByteArray, QString>;
Q_DECLARE_METATYPE(Words)

// Opening document files through the application: by the Open… dialog, or
// by a request (the files named on the command line, or handed over by a
// second launch).
class TestOpenFiles : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void failedOpenLeavesNothing_data();
    void failedOpenLeavesNothing();
    void aFileLargerThanAnyAnalysisIsNotRead_data();
    void aFileLargerThanAnyAnalysisIsNotRead();
    void aFileWhoseReadFailsIsToldWithTheReason_data();
    void aFileWhoseReadFailsIsToldWithTheReason();
    void sameFileIsNotOpenTwice_data();
    void sameFileIsNotOpenTwice();
    void fileNamedInAnotherCaseIsAnotherFile_data();
    void fileNamedInAnotherCaseIsAnotherFile();
    void sameFileTwiceInOneRequest_data();
    void sameFileTwiceInOneRequest();
    void startWithOnlyFilesThatFailHasNothingToShow();
    void aWindowClosedWhileALaterFileIsToldStaysClosed();
    void exportedTableIsNotImported_data();
    void exportedTableIsNotImported();
    void importLayoutStillImports_data();
    void importLayoutStillImports();
    void importReadsTheEncodingItsMarkNames_data();
    void importReadsTheEncodingItsMarkNames();
    void importReplacesInvalidUnits_data();
    void importReplacesInvalidUnits();

private:
    // Opens `path` the way `route` says; false when the route is unknown.
    bool open(const QString& route, const QString& path);
    QStringList autosaveFiles() const;
};

bool TestOpenFiles::open(const QString& route, const QString& path)
{
    if (route == QLatin1String("dialog")) {
        platform_->queueOpenFile(path);
        return app_->FileOpen_Action();
    }
    if (route == QLatin1String("import")) {
        platform_->queueOpenFile(path);
        return app_->FileImport_Action();
    }
    if (route == QLatin1String("request")) {
        app_->openRequested({path});
        return true;
    }
    return false;
}

QStringList TestOpenFiles::autosaveFiles() const
{
    QStringList found;
    for (const QString& name : QDir(platform_->documentsFolder()).entryList(QDir::Files)) {
        if (Autosave::isAutosaveName(name))
            found << name;
    }
    return found;
}

void TestOpenFiles::failedOpenLeavesNothing_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("namesTheFile");
    QTest::newRow("Open…, missing file") << "dialog" << "missing" << true;
    QTest::newRow("Open…, pipe") << "dialog" << "pipe" << true;
    QTest::newRow("Open…, not XML") << "dialog" << "not-xml" << false;
    QTest::newRow("request, missing file") << "request" << "missing" << true;
    QTest::newRow("request, folder") << "request" << "folder" << true;
    QTest::newRow("request, device") << "request" << "device" << true;
    QTest::newRow("Import…, missing file") << "import" << "missing" << true;
    QTest::newRow("Import…, pipe") << "import" << "pipe" << true;
    QTest::newRow("Import…, folder") << "import" << "folder" << true;
}

// A file that cannot be opened is told about, and the window made for it
// goes again: only the window that was open before stays, no empty window
// titled like the file or "Untitled", and no autosave file.
void TestOpenFiles::failedOpenLeavesNothing()
{
    QFETCH(QString, route);
    QFETCH(QString, kind);
    QFETCH(bool, namesTheFile);
    test::SpecialFiles special(folder_->path(), "<root/>");
    QString path = folder_->filePath(kind + QStringLiteral(".quoh"));
    if (kind == QLatin1String("not-xml"))
        QVERIFY(QFile::copy(test::dataPath(QStringLiteral("damaged/not-xml.quoh")), path));
    else if (kind != QLatin1String("missing"))
        path = special.make(kind);
    HandelseFonster* before = app_->Event_NewDocument();

    QVERIFY(open(route, path));

    QCOMPARE(app_->documentWindows(), QList<HandelseFonster*>{before});
    QVERIFY(!platform_->messages.isEmpty());
    if (namesTheFile) {
        QCOMPARE(platform_->messages.size(), 1);
        QVERIFY(platform_->messages.first().contains(path));
    }
    QVERIFY(autosaveFiles().isEmpty());
}

namespace {

// The memory a read that stops one byte past the largest file read may
// take: that byte's worth of room and what the program holds beside it.
// The room grows in place where the C library moves large blocks without
// copying them; AddressSanitizer copies each block as it grows and keeps
// the old one in its quarantine for a while.
#if defined(__SANITIZE_ADDRESS__)
constexpr rlim_t kEndlessReadHeadroom = rlim_t(3) << 30;
#else
constexpr rlim_t kEndlessReadHeadroom = rlim_t(1) << 30;
#endif

} // namespace

void TestOpenFiles::aFileLargerThanAnyAnalysisIsNotRead_data()
{
    // "start": under an autosave name in Documents; "link": Open… of a link
    // under an autosave name in Documents; else as open() takes it.
    QTest::addColumn<QString>("route");
    QTest::addColumn<qint64>("size");
    // At the start: a run that ended while replacing the autosave file
    // left a temporary beside it, and its lock. The start settles such
    // temporaries before it looks for work, by reading them and the file.
    QTest::addColumn<bool>("temporaryBeside");
    QTest::newRow("at the start, under an autosave name, 4 GiB") << "start" << (qint64(4) << 30) << false;
    QTest::newRow("at the start, under an autosave name, one byte too many")
        << "start" << kLargestFileRead + 1 << false;
    QTest::newRow("at the start, under an autosave name, a temporary beside it")
        << "start" << kLargestFileRead + 1 << true;
    QTest::newRow("Open…, 4 GiB") << "dialog" << (qint64(4) << 30) << false;
    QTest::newRow("Open…, one byte too many") << "dialog" << kLargestFileRead + 1 << false;
    QTest::newRow("request (the command line), 4 GiB") << "request" << (qint64(4) << 30) << false;
    QTest::newRow("Import…, 4 GiB") << "import" << (qint64(4) << 30) << false;
    // A file that reports no size and goes on for as long as it is read
    // (a size of -1 here): the program's own page map, hundreds of
    // gigabytes of it, named as it is, or by a link under an autosave name
    // in Documents.
    QTest::newRow("Open…, a link under an autosave name to a file without end") << "link" << qint64(-1) << false;
    QTest::newRow("Open…, a file without end") << "dialog" << qint64(-1) << false;
    QTest::newRow("request (the command line), a file without end") << "request" << qint64(-1) << false;
    QTest::newRow("Import…, a file without end") << "import" << qint64(-1) << false;
}

// A file larger than any analysis the program can hold (one a crash or a
// full disk left, or a stray copy) is refused unread, at once, with where
// it is and how large; the start goes on and the file stays where it is.
// Reading it would take minutes and many times its size in memory, at
// every start while it lies in Documents. One that does not say how large
// it is is read no further than the largest file the program reads, and
// refused there; read whole it would take all the memory there is.
void TestOpenFiles::aFileLargerThanAnyAnalysisIsNotRead()
{
    QFETCH(QString, route);
    QFETCH(qint64, size);
    QFETCH(bool, temporaryBeside);
    const bool atStart = route == QLatin1String("start");
    const bool endless = size < 0;
    const QString endlessFile = QStringLiteral("/proc/self/pagemap");
    if (endless && !QFile(endlessFile).open(QIODevice::ReadOnly))
        QSKIP("this system has no page map to read");
    const bool linked = route == QLatin1String("link");
    if (linked)
        route = QStringLiteral("dialog");
    const QString named = folder_->filePath(atStart || linked ? QStringLiteral("autosaved_ORLEV-data_20260101120000.quoh")
                                                              : QStringLiteral("huge.quoh"));
    const QString path = endless && !linked ? endlessFile : named;
    if (linked) {
        QVERIFY(QFile::link(endlessFile, path));
    } else if (!endless) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")) > 0);
        QVERIFY(file.resize(size)); // the rest a hole: no room taken on the disk
    }
    const QString temporary = path + QStringLiteral(".ORLEV-writing-0123456789abcdef");
    const QByteArray whole = test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"));
    if (temporaryBeside) {
        QVERIFY(test::writeFileBytes(temporary, whole));
        QVERIFY(test::leaveStaleLock(Autosave::lockPathFor(path)));
    }
    HandelseFonster* before = atStart ? nullptr : app_->Event_NewDocument();

    const qint64 readBefore = test::bytesReadSoFar();
    {
        // A read of the whole file fails for want of memory rather than
        // taking the machine's, and one that went on would not end soon.
        test::HangGuard guard("opening a file larger than any analysis", 60);
        // Where the start settles a temporary, a failed allocation would be
        // taken as no room to settle it now: there the bytes read tell.
        std::optional<test::AddressSpaceLimit> limit;
        if (!temporaryBeside)
            limit.emplace(endless ? kEndlessReadHeadroom : 256 << 20);
        if (atStart) {
            app_->Event_Open();
            app_->openAtStart({});
        } else {
            QVERIFY(open(route, path));
        }
        QTRY_VERIFY(!platform_->messages.isEmpty());
    }
    const qint64 read = test::bytesReadSoFar() - readBefore;

    const QString told = QDir::toNativeSeparators(path) + QLatin1Char('\n')
                         + (endless ? DynStrings::strErrorTooLargeRead()
                                    : DynStrings::strErrorTooLarge() + QString::number(size))
                         + QLatin1Char('\n') + DynStrings::strErrorTooLargeBound() + QString::number(kLargestFileRead);
    QVERIFY2(platform_->messages.first().endsWith(told), qPrintable(platform_->messages.first()));
    if (atStart) {
        QCOMPARE(platform_->messages.size(), 2);
        QCOMPARE(platform_->messages.last(),
                 DynStrings::strErrorRecoveryKept() + QLatin1Char(' ') + QDir::toNativeSeparators(path));
        QCOMPARE(app_->documentWindows().size(), 1);
        QVERIFY(!app_->documentWindows().first()->document().isChanged());
    } else {
        QCOMPARE(platform_->messages.size(), 1);
        QCOMPARE(app_->documentWindows(), QList<HandelseFonster*>{before});
    }
    // No more than one byte past the bound, and what the start reads of
    // its own files.
    const qint64 mostRead = (endless ? kLargestFileRead + 1 : 0) + (1 << 20);
    QVERIFY2(readBefore < 0 || read < mostRead, qPrintable(QStringLiteral("%1 bytes read").arg(read)));
    if (endless)
        QCOMPARE(QFileInfo(named).symLinkTarget(), linked ? endlessFile : QString());
    else
        QCOMPARE(QFileInfo(path).size(), size);
    if (temporaryBeside)
        QCOMPARE(test::fileBytes(temporary), whole);
}

void TestOpenFiles::aFileWhoseReadFailsIsToldWithTheReason_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("linked"); // named by a link to it, else as it is
    QTest::newRow("Open…") << "dialog" << false;
    QTest::newRow("Open…, a link to it") << "dialog" << true;
    QTest::newRow("request (the command line)") << "request" << false;
    QTest::newRow("Import…") << "import" << false;
}

// A read that fails (a disk that fails mid-read, a file system gone) is no
// end of the file: the file is told as unreadable with the system's reason,
// nothing opens, and no part of it is taken for the whole. The program's own
// memory, read as a file, is a regular file whose first read fails so.
void TestOpenFiles::aFileWhoseReadFailsIsToldWithTheReason()
{
    QFETCH(QString, route);
    QFETCH(bool, linked);
    const QString failing = QStringLiteral("/proc/self/mem");
    {
        QFile probe(failing);
        char byte = 0;
        if (!probe.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || probe.read(&byte, 1) >= 0)
            QSKIP("this system has no file whose read fails");
    }
    const QString path = linked ? folder_->filePath(QStringLiteral("failing.quoh")) : failing;
    if (linked)
        QVERIFY(QFile::link(failing, path));
    HandelseFonster* before = app_->Event_NewDocument();

    QVERIFY(open(route, path));

    QCOMPARE(platform_->messages.size(), 1);
    const QString told = platform_->messages.first();
    QVERIFY2(told.contains(QDir::toNativeSeparators(path)) && told.endsWith(systemReason(EIO)), qPrintable(told));
    QCOMPARE(app_->documentWindows(), QList<HandelseFonster*>{before});
    QCOMPARE(before->document().Handelserna.size(), 0);
    QVERIFY(!before->document().isChanged());
    QVERIFY(autosaveFiles().isEmpty());
    if (linked)
        QCOMPARE(QFileInfo(path).symLinkTarget(), failing);
}

void TestOpenFiles::sameFileIsNotOpenTwice_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("form");
    // How the file is reached again: "its name", "dotted" (a path through
    // ".."), or a name made by test::nameFor. "saved": the first window
    // saved the file under its name.
    QTest::newRow("Open…, same path") << "dialog" << "its name";
    QTest::newRow("Open…, through a link") << "dialog" << "a link";
    QTest::newRow("request, same path") << "request" << "its name";
    QTest::newRow("request, with ..") << "request" << "dotted";
    QTest::newRow("request, through a link") << "request" << "a link";
    QTest::newRow("request, saved under that name") << "request" << "saved";
    QTest::newRow("Open…, a hard link") << "dialog" << "a hard link";
    QTest::newRow("request, a hard link") << "request" << "a hard link";
    QTest::newRow("request, a second path to its folder") << "request" << "a second path";
    QTest::newRow("Open…, another case of its name") << "dialog" << "another case";
    QTest::newRow("request, another case of its name") << "request" << "another case";
    QTest::newRow("Open…, its folder in another case") << "dialog" << "its folder in another case";
    QTest::newRow("request, its folder in another case") << "request" << "its folder in another case";
    QTest::newRow("Open…, its folder and name in other cases") << "dialog" << "its folder and name in other cases";
    QTest::newRow("request, its folder and name in other cases")
        << "request" << "its folder and name in other cases";
}

// Opening a file that is open already, by whatever name, brings its window
// to the front; no second window edits the same file.
void TestOpenFiles::sameFileIsNotOpenTwice()
{
    QFETCH(QString, route);
    QFETCH(QString, form);
    const QString plan = folder_->filePath(QStringLiteral("plan.quoh"));
    HandelseFonster* first = nullptr;
    if (form == QLatin1String("saved")) {
        first = app_->Event_NewDocument();
        platform_->queueSaveFile(plan);
        QVERIFY(windowMenus(*first)->dispatch(QStringLiteral("FileSaveAs")));
    } else {
        QVERIFY(test::writeFileBytes(plan, test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"))));
        first = app_->Event_OpenDocument(plan);
    }
    QVERIFY(first);
    QCOMPARE(first->document().dokumentfil, plan);
    HandelseFonster* other = app_->Event_NewDocument();
    QApplication::setActiveWindow(other);
    QVERIFY(QTest::qWaitForWindowActive(other));

    QString again = plan;
    test::OtherNameKeeper keeper;
    if (form == QLatin1String("dotted")) {
        QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("sub")));
        again = folder_->path() + QStringLiteral("/sub/../plan.quoh");
    } else {
        again = test::nameFor(plan, form, QStringLiteral("other.quoh"), keeper);
        if (again.isEmpty())
            QSKIP("this name for the file cannot be made here");
    }
    platform_->messages.clear();
    QVERIFY(open(route, again));

    QCOMPARE(app_->documentWindows(), (QList<HandelseFonster*>{first, other}));
    QVERIFY(QTest::qWaitForWindowActive(first));
    QVERIFY(platform_->messages.isEmpty());
}

void TestOpenFiles::fileNamedInAnotherCaseIsAnotherFile_data()
{
    QTest::addColumn<QString>("plan");  // the open document, in the test's folder
    QTest::addColumn<QString>("other"); // the file opened next
    QTest::newRow("its name") << "plan.quoh" << "Plan.quoh";
    QTest::newRow("its folder") << "sub/plan.quoh" << "Sub/plan.quoh";
    QTest::newRow("its folder and name") << "sub/plan.quoh" << "SUB/Plan.quoh";
}

// A name that differs only in case from an open document's, in a folder
// that tells case apart (its listing holds both names), is a file of its
// own, also where it is a folder's name that differs: it opens in a window
// of its own.
void TestOpenFiles::fileNamedInAnotherCaseIsAnotherFile()
{
    QFETCH(QString, plan);
    QFETCH(QString, other);
    plan = folder_->filePath(plan);
    other = folder_->filePath(other);
    QVERIFY(QDir().mkpath(QFileInfo(plan).path()) && QDir().mkpath(QFileInfo(other).path()));
    const QByteArray bytes = test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"));
    QVERIFY(test::writeFileBytes(plan, bytes) && test::writeFileBytes(other, bytes));
    HandelseFonster* first = app_->Event_OpenDocument(plan);
    QVERIFY(first);

    HandelseFonster* second = app_->Event_OpenDocument(other);

    QVERIFY(second && second != first);
    QCOMPARE(second->document().dokumentfil, other);
    QCOMPARE(app_->documentWindows().size(), 2);
    QVERIFY(platform_->messages.isEmpty());
}

void TestOpenFiles::sameFileTwiceInOneRequest_data()
{
    QTest::addColumn<QString>("form"); // how the second name reaches the file (test::nameFor)
    QTest::newRow("its name twice") << "its name";
    QTest::newRow("its name in another case") << "another case";
    QTest::newRow("its folder in another case") << "its folder in another case";
    QTest::newRow("its folder and name in other cases") << "its folder and name in other cases";
}

// A launch naming one file twice (`orlev Doc.quoh doc.quoh`) opens one window.
void TestOpenFiles::sameFileTwiceInOneRequest()
{
    QFETCH(QString, form);
    const QString plan = folder_->filePath(QStringLiteral("plan.quoh"));
    QVERIFY(test::writeFileBytes(plan, test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"))));
    test::OtherNameKeeper keeper;
    app_->openRequested({plan, test::nameFor(plan, form, QString(), keeper)});
    QCOMPARE(app_->documentWindows().size(), 1);
    QCOMPARE(app_->documentWindows().first()->document().dokumentfil, plan);
    QVERIFY(platform_->messages.isEmpty());
}

// The program was started with files that all fail: after the messages
// there is no window, not even an empty one, and the start says so.
void TestOpenFiles::startWithOnlyFilesThatFailHasNothingToShow()
{
    const QString missing = folder_->filePath(QStringLiteral("missing.quoh"));
    app_->Event_Open();
    QVERIFY(!app_->openAtStart({missing, missing}));
    QVERIFY(app_->documentWindows().isEmpty());
    QCOMPARE(platform_->messages.size(), 2);
    QVERIFY(app_->openAtStart({}));
    QCOMPARE(app_->documentWindows().size(), 1);
}

// A request for two files, the second of which cannot be opened: while its
// message waits, the first file's window is closed from the desktop. It
// stays closed, and is not brought back to the front when the request ends.
void TestOpenFiles::aWindowClosedWhileALaterFileIsToldStaysClosed()
{
    const QString plan = folder_->filePath(QStringLiteral("plan.quoh"));
    QVERIFY(test::writeFileBytes(plan, test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"))));
    const QString missing = folder_->filePath(QStringLiteral("missing.quoh"));
    QPointer<HandelseFonster> planWindow;
    platform_->queueDuringMessage([&] {
        planWindow = windowOn(plan);
        QVERIFY(planWindow);
        requestCloseFromDesktop(*planWindow);
    });

    app_->openRequested({plan, missing});

    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(planWindow.isNull() || !planWindow->isVisible());
    QVERIFY(app_->documentWindows().isEmpty());
}

void TestOpenFiles::exportedTableIsNotImported_data()
{
    QTest::addColumn<Words>("words");       // the language the table is written in
    QTest::addColumn<bool>("withElements"); // false: an empty analysis
    QTest::addColumn<QString>("shownRow");  // a line the written table holds
    QTest::newRow("English") << Words{} << true << "   E1-C1.1;Sub one;";
    QTest::newRow("empty analysis") << Words{} << false << "IDNR;Title;Description;";
    QTest::newRow("stored letters")
        << Words{{"DynStrings.strHkort", "H"}, {"DynStrings.strAkort", "A"},
                 {"DynStrings.strOkort", "O"}}
        << true << "   H1-O1.1;Sub one;";
    QTest::newRow("another language's letters and heading")
        << Words{{"DynStrings.strHkort", QString::fromUtf8("Hä")}, {"DynStrings.strAkort", "Av"},
                 {"DynStrings.strBkort", "Ba"}, {"DynStrings.strOkort", "Or"},
                 {"DynStrings.strTkort", "Tx"}, {"DynStrings.strIDNR", "Id-nr"}}
        << true << QString::fromUtf8("   Hä1-Or1.1;Sub one;");
}

// A table written by Export Table has a line per element under a heading
// line; Import reads a line per event. Handed to Import it builds nothing:
// the user is told what the file is and what Import reads, and the window
// made for the import goes again.
void TestOpenFiles::exportedTableIsNotImported()
{
    QFETCH(Words, words);
    QFETCH(bool, withElements);
    QFETCH(QString, shownRow);
    const QString table = folder_->filePath(QStringLiteral("t_Untitled.csv"));
    HandelseFonster* exporting = nullptr;
    {
        const test::ChosenWords language(words, true);
        exporting = app_->Event_NewDocument();
        if (withElements)
            test::showAnalysis(*exporting, &test::buildSampleAnalysis);
        platform_->queueSaveFile(table);
        QVERIFY(windowMenus(*exporting)->dispatch(QStringLiteral("FileExporteraTabell")));
    }
    QVERIFY2(QString::fromUtf8(test::fileBytes(table)).contains(shownRow),
             test::fileBytes(table).constData());
    QVERIFY(platform_->messages.isEmpty());
    BackgroundWriter::instance().finishAll(); // the writer has made what it makes
    const QStringList autosavedBefore = autosaveFiles();

    QVERIFY(open(QStringLiteral("import"), table));

    QCOMPARE(app_->documentWindows(), QList<HandelseFonster*>{exporting});
    QVERIFY(!exporting->document().isChanged());
    QCOMPARE(platform_->messages.size(), 1);
    const QString message = platform_->messages.first();
    QVERIFY2(message.startsWith(DynStrings::strErrorImportTableExport()), qPrintable(message));
    QVERIFY2(message.contains(table), qPrintable(message));
    QVERIFY2(message.endsWith(DynStrings::strImportLayout()), qPrintable(message));
    QCOMPARE(autosaveFiles(), autosavedBefore);
}

void TestOpenFiles::importLayoutStillImports_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("events and a text box")
        << QByteArray("Pump;Leaks\n;Note\nValve;Stuck\n") << QStringList{"Pump", "Valve"};
    QTest::newRow("titles shaped like identifiers")
        << QByteArray("Start;Shift begins\nStep1;Valve\nStep2;Pump\n")
        << QStringList{"Start", "Step1", "Step2"};
    QTest::newRow("first title IDNR, then a text box")
        << QByteArray("IDNR;Number checked\n;Note\n") << QStringList{"IDNR"};
    QTest::newRow("first title IDNR, then a title with a blank")
        << QByteArray("IDNR;Number checked\nE 2;Second\n") << QStringList{"IDNR", "E 2"};
    QTest::newRow("identifier-like title under another title")
        << QByteArray("Shift;Night\nE1;Pump\nE1-B;Guard\n") << QStringList{"Shift", "E1", "E1-B"};
    QTest::newRow("hand-written file")
        << test::fileBytes(test::dataPath(QStringLiteral("import/full.txt")))
        << QStringList{"Start", "Alarm", "", "Short", "Stop", " ", "Repair", "Restart", "Report", "End"};
    QTest::newRow("spreadsheet file")
        << test::fileBytes(test::dataPath(QStringLiteral("import/spreadsheet.csv")))
        << QStringList{"Start", "Alarm", "Leak"};
}

// Files in Import's own layout import as before, also when their first
// fields look like a table's.
void TestOpenFiles::importLayoutStillImports()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, titles);
    const QString path = folder_->filePath(QStringLiteral("events.txt"));
    QVERIFY(test::writeFileBytes(path, content));

    QVERIFY(open(QStringLiteral("import"), path));

    QCOMPARE(app_->documentWindows().size(), 1);
    const AnalysisDocument& document = app_->documentWindows().first()->document();
    QCOMPARE(eventTitles(document), titles);
    QVERIFY(document.isChanged());
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(platform_->messages.first().contains(DynStrings::strDiaImport1()));
}

void TestOpenFiles::importReadsTheEncodingItsMarkNames_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("titles");
    // Characters from beyond Latin-1, one beyond the 16-bit range, and line
    // ends of both kinds.
    const QString text = QString::fromUtf8("Title one;Första raden\r\nTitle två \u03a9 \U0001F319;Andra\n");
    const QStringList titles{QStringLiteral("Title one"), QString::fromUtf8("Title två \u03a9 \U0001F319")};
    const struct {
        const char* name;
        QStringConverter::Encoding encoding;
    } marked[] = {{"UTF-16 LE", QStringConverter::Utf16LE},
                  {"UTF-16 BE", QStringConverter::Utf16BE},
                  {"UTF-32 LE", QStringConverter::Utf32LE},
                  {"UTF-32 BE", QStringConverter::Utf32BE},
                  {"UTF-8", QStringConverter::Utf8}};
    for (const auto& form : marked)
        QTest::addRow("%s with its mark", form.name) << encoded(text, form.encoding, true) << titles;
    QTest::newRow("UTF-8 without a mark") << encoded(text, QStringConverter::Utf8, false) << titles;
    QTest::newRow("Latin-1") << QByteArray("Brand i f\xf6rr\xe5" "det;R\xf6k\n")
                             << QStringList{QString::fromUtf8("Brand i förrådet")};
    // Without a mark no other form is guessed: the bytes of UTF-16 that are
    // not valid UTF-8 (the omega's) read as Latin-1, as they always did.
    QTest::newRow("UTF-16 LE without a mark")
        << encoded(QString::fromUtf8("Pump \u03a9;Leaks"), QStringConverter::Utf16LE, false)
        << QStringList{QString::fromUtf8("Pump \u00a9")};
    // A file cut off inside its last character: the text before the cut
    // still reads in the form the mark names, and the cut-off character
    // shows as a replacement character.
    QTest::newRow("UTF-16 LE with its mark, cut off")
        << encoded(QStringLiteral("Pump leaks"), QStringConverter::Utf16LE, true).chopped(1)
        << QStringList{QStringLiteral("Pump leak") + QChar(QChar::ReplacementCharacter)};
}

// File > Import… reads a file in the encoding its byte-order mark names,
// and a file without one as UTF-8, or as Latin-1 when it is not UTF-8: the
// titles come out as written, with no row the mark or the encoding made up.
void TestOpenFiles::importReadsTheEncodingItsMarkNames()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, titles);
    const QString path = folder_->filePath(QStringLiteral("events.txt"));
    QVERIFY(test::writeFileBytes(path, content));
    HandelseFonster* window = app_->Event_NewDocument();
    platform_->queueOpenFile(path);
    windowMenus(*window)->item(QStringLiteral("FileImport"))->trigger();

    QCOMPARE(app_->documentWindows().size(), 2);
    const AnalysisDocument& document = app_->documentWindows().last()->document();
    QCOMPARE(eventTitles(document), titles);
    QVERIFY(document.isChanged());
}

void TestOpenFiles::importReplacesInvalidUnits_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    const QString r(QChar::ReplacementCharacter);
    const QString moon = QString::fromUtf8("\U0001F319");
    constexpr bool le = false;
    constexpr bool be = true;
    QTest::newRow("UTF-16 LE, lone high at the start of a field")
        << utf16(le, {0xD800, 'a', 'b', ';', 'c', 'd'}) << r + "ab" << "cd";
    QTest::newRow("UTF-16 LE, lone high in the middle of a field")
        << utf16(le, {'a', 0xD83D, 'b', 'c', ';', 'd'}) << "a" + r + "bc" << "d";
    QTest::newRow("UTF-16 LE, lone high at the end of a field, before the separator")
        << utf16(le, {'a', 'b', 0xDBFF, ';', 'c', 'd'}) << "ab" + r << "cd";
    QTest::newRow("UTF-16 LE, lone high at the end of the file")
        << utf16(le, {'a', ';', 'b', 'c', 'd', 0xD800}) << "a" << "bcd" + r;
    QTest::newRow("UTF-16 LE, a high followed by a whole pair")
        << utf16(le, {'a', 0xD83D, 0xD83C, 0xDF19, 'b', ';', 'c'}) << "a" + r + moon + "b" << "c";
    QTest::newRow("UTF-16 LE, lone low at the start of a field")
        << utf16(le, {0xDC00, 'a', ';', 'b', 'c', 'd'}) << r + "a" << "bcd";
    QTest::newRow("UTF-16 LE, lone low in the middle of a field")
        << utf16(le, {'a', 0xDFFF, 'b', ';', 'c', 'd'}) << "a" + r + "b" << "cd";
    QTest::newRow("UTF-16 LE, lone low at the end of a field")
        << utf16(le, {'a', 'b', 0xDE00, ';', 'c', 'd'}) << "ab" + r << "cd";
    QTest::newRow("UTF-16 LE, a low before its high")
        << utf16(le, {0xDF19, 0xD83C, 'a', ';', 'b', 'c'}) << r + r + "a" << "bc";
    QTest::newRow("UTF-16 BE, a high before the separator, a low after it")
        << utf16(be, {'a', 0xD800, ';', 0xDC00, 'b', 'c'}) << "a" + r << r + "bc";
    QTest::newRow("UTF-16 BE, a whole pair, then a high before a letter")
        << utf16(be, {0xD83C, 0xDF19, ';', 'a', 0xDBFF, 'b', 'c'}) << moon << "a" + r + "bc";
    QTest::newRow("UTF-32 LE, one past U+10FFFF")
        << utf32(le, {'a', 0x110000, 'b', ';', 'c'}) << "a" + r + "b" << "c";
    QTest::newRow("UTF-32 LE, the largest value")
        << utf32(le, {0xFFFFFFFF, 'a', ';', 'b', 'c'}) << r + "a" << "bc";
    QTest::newRow("UTF-32 LE, surrogate values")
        << utf32(le, {'a', 0xD800, ';', 'b', 0xDFFF}) << "a" + r << "b" + r;
    QTest::newRow("UTF-32 BE, past U+10FFFF after a character beyond 16 bits")
        << utf32(be, {'a', ';', 0x1F319, 'b', 0x110000, 'c'}) << "a" << moon + "b" + r + "c";
    QTest::newRow("UTF-32 BE, the last character there is, then one past it")
        << utf32(be, {'a', 0x10FFFD, ';', 0x80000000, 'b'})
        << "a" + QString::fromUcs4(U"\U0010FFFD") << r + "b";
}

// File > Import… of a file whose byte-order mark names UTF-16 or UTF-32 puts
// a replacement character where the file holds a unit that is no character
// (half a surrogate pair, a value beyond the last character), exactly there
// and nowhere else. The text then saves and exports as it shows: the saved
// file reads back to the same texts, and the exported table to the cells
// the table shows.
void TestOpenFiles::importReplacesInvalidUnits()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QVERIFY(content.size() >= 14 && content.size() <= 28);
    const QString path = folder_->filePath(QStringLiteral("events.txt"));
    QVERIFY(test::writeFileBytes(path, content));
    HandelseFonster* first = app_->Event_NewDocument();
    platform_->queueOpenFile(path);
    windowMenus(*first)->item(QStringLiteral("FileImport"))->trigger();
    QCOMPARE(app_->documentWindows().size(), 2);
    HandelseFonster& window = *app_->documentWindows().last();
    QCOMPARE(titlesAndDescriptions(window.document()), (QStringList{title, description}));

    const QString saved = folder_->filePath(QStringLiteral("saved.quoh"));
    platform_->queueSaveFile(saved);
    QVERIFY(test::triggerCommand(window, "FileSaveAs"));
    AnalysisDocument read;
    QCOMPARE(DokFromXML(read, QString::fromUtf8(test::fileBytes(saved))), ReadOutcome::Read);
    QCOMPARE(titlesAndDescriptions(read), (QStringList{title, description}));

    const QString exported = folder_->filePath(QStringLiteral("table.csv"));
    platform_->queueSaveFile(exported);
    QVERIFY(test::triggerCommand(window, "FileExporteraTabell"));
    QVERIFY(test::triggerCommand(window, "ViewHelSkarm"));
    const chpListbox& table = *window.huvudtabellen();
    QList<QStringList> shown;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << table.cellText(row, column);
        shown << cells;
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().mid(1, 2), (QStringList{title, description}));
    QCOMPARE(ImportText::rows(ImportText::decode(test::fileBytes(exported))).mid(1), shown);
}

QTEST_MAIN(TestOpenFiles)
#include "tst_openfiles.moc"
