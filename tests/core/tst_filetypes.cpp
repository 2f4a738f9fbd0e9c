/*
 * Checks the program's table of file types and how the desktop sees its document type. It covers
 * the order and MIME names of all(), whether each named accessor returns the very object held in
 * that table, which file names each type accepts, and the filter strings given to file dialogs.
 * The last two tests read the packaging folder beside the test data: the desktop entry, read as an
 * INI file, and the MIME package, which main() copies into a private XDG data folder. main() must
 * do that copy before QCoreApplication and any QMimeDatabase exist.
 */
#include "core/FileTypes.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace orlev;

namespace {

QString packagingPath(const QString& name)
{
    // The packaging folder is reached two levels up from the compiled-in test data folder, and the
    // name is appended without a separator, so callers pass a bare file name.
    return QStringLiteral(ORLEV_TEST_DATA_DIR "/../../packaging/") + name;
}

// A private data folder holding only the program's MIME package. It must
// exist before the first QMimeDatabase is made, so it is set up in main().
QTemporaryDir& mimeFolder()
{
    // A function-local static, so main() and desktopKnowsTheDocumentType use one folder; the
    // folder is removed when the program exits, after every slot has run.
    static QTemporaryDir folder;
    return folder;
}

} // namespace

class TestFileTypes : public QObject {
    Q_OBJECT
private slots:
    void nineTypesInOrder();
    void accessorsGiveTheSameObject();
    void accepts_data();
    void accepts();
    void dialogFilters_data();
    void dialogFilters();
    void desktopKnowsTheDocumentType();
    void desktopEntryOpensDocuments();
};

void TestFileTypes::nineTypesInOrder()
{
    QStringList names;
    for (const FileType* type : FileTypes::all())
        names.append(type->toString());
    QCOMPARE(names, QStringList({"text/plain", "special/any", "text/quor", "image/jpeg", "image/x-bmp",
                                 "text/rft", "image/x-png", "image/x-pict", "image/wmf"}));
    // The count is fixed here, while accepts_data takes its rows from the extension list itself,
    // so only this line notices an extension added or dropped.
    QCOMPARE(FileTypes::TextPlain().extensions.size(), 17);
    QCOMPARE(FileTypes::TextQuor().mimeType, QString::fromLatin1(kDocumentMimeType));
}

void TestFileTypes::accessorsGiveTheSameObject()
{
    QCOMPARE(&FileTypes::TextQuor(), &FileTypes::TextQuor());
    // Indices 2, 5 and 6 follow the order checked in nineTypesInOrder: text/quor, text/rft and
    // image/x-png.
    QCOMPARE(&FileTypes::TextQuor(), FileTypes::all().at(2));
    QCOMPARE(&FileTypes::TextRtf(), FileTypes::all().at(5));
    QCOMPARE(&FileTypes::ImagePng(), FileTypes::all().at(6));
    QCOMPARE(FileTypes::TextQuor().toString(), QStringLiteral("text/quor"));
}

void TestFileTypes::accepts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("accepted");
    // A.JPG expects a match in capitals, although the JPEG filter lists its extensions in lower
    // case.
    for (const char* name : {"a.jfif", "a.jpe", "a.jpeg", "A.JPG"})
        QTest::addRow("jpeg %s", name) << "image/jpeg" << name << true;
    QTest::newRow("jpeg not png") << "image/jpeg" << "a.png" << false;
    for (const QString& extension : FileTypes::TextPlain().extensions)
        QTest::addRow("text %s", qPrintable(extension)) << "text/plain" << ("t_x" + extension) << true;
    QTest::newRow("text not csv") << "text/plain" << "t_x.csv" << false;
    QTest::newRow("document") << "text/quor" << "Analysis.quoh" << true;
    QTest::newRow("document not xml") << "text/quor" << "Analysis.xml" << false;
    QTest::newRow("any file") << "special/any" << "import.csv" << true;
    // special/any accepts a name with no extension at all, as well as any extension.
    QTest::newRow("any without extension") << "special/any" << "README" << true;
    QTest::newRow("rtf") << "text/rft" << "TestSaveRTF.rtf" << true;
}

void TestFileTypes::accepts()
{
    QFETCH(QString, type);
    QFETCH(QString, fileName);
    QFETCH(bool, accepted);
    // Types are found by their name string rather than by accessor, so a row that names no known
    // type ends in QFAIL.
    for (const FileType* candidate : FileTypes::all()) {
        if (candidate->name == type) {
            QCOMPARE(candidate->accepts(fileName), accepted);
            return;
        }
    }
    QFAIL("no such type");
}

void TestFileTypes::dialogFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("document") << FileTypes::TextQuor().dialogFilter() << "ORLEV documents (*.quoh)";
    QTest::newRow("any") << FileTypes::SpecialAny().dialogFilter() << "All files (*)";
    // The patterns appear in the same order as the extensions in accepts_data, each prefixed with
    // "*." and separated by spaces.
    QTest::newRow("jpeg") << FileTypes::ImageJpeg().dialogFilter()
                          << "JPEG pictures (*.jfif *.jpe *.jpeg *.jpg)";
    QTest::newRow("png") << FileTypes::ImagePng().dialogFilter() << "PNG pictures (*.png)";
}

void TestFileTypes::dialogFilters()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(filter, expected);
}

// The installed MIME package makes *.quoh files ORLEV documents that the
// desktop also treats as XML.
void TestFileTypes::desktopKnowsTheDocumentType()
{
    // The folder is valid only if main() could create it; the lookup below relies on the package
    // main() copied there.
    QVERIFY(mimeFolder().isValid());
    QMimeDatabase database;
    // MatchExtension looks only at the name, so the path need not exist.
    const QMimeType type = database.mimeTypeForFile(QStringLiteral("/nowhere/Analysis.quoh"),
                                                    QMimeDatabase::MatchExtension);
    QCOMPARE(type.name(), QString::fromLatin1(kDocumentMimeType));
    QVERIFY(type.inherits(QStringLiteral("application/xml")));
    QVERIFY(type.globPatterns().contains(QStringLiteral("*.quoh")));
}

void TestFileTypes::desktopEntryOpensDocuments()
{
    QSettings entry(packagingPath(QStringLiteral("orlev.desktop")), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    QCOMPARE(entry.value(QStringLiteral("Exec")).toString(), QStringLiteral("orlev %F"));
    QCOMPARE(entry.value(QStringLiteral("Icon")).toString(), QStringLiteral("orlev"));
    // MimeType holds a semicolon-separated list, so the type is looked for among the parts rather
    // than compared with the whole value.
    QVERIFY(entry.value(QStringLiteral("MimeType")).toString().split(QLatin1Char(';'))
                .contains(QString::fromLatin1(kDocumentMimeType)));
    QVERIFY(QFile::exists(packagingPath(QStringLiteral("orlev.svg"))));
}

int main(int argc, char* argv[])
{
    const QString packages = mimeFolder().path() + QStringLiteral("/mime/packages");
    // The package goes under mime/packages of a data folder, where the shared MIME database
    // expects packages.
    QDir().mkpath(packages);
    QFile::copy(packagingPath(QStringLiteral("orlev-mime.xml")), packages + QStringLiteral("/orlev.xml"));
    // The private folder comes first, with /usr/share kept after it so that shared types such as
    // application/xml, which the document type must inherit, are still found.
    qputenv("XDG_DATA_DIRS", (mimeFolder().path() + QStringLiteral(":/usr/share")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    TestFileTypes test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filetypes.moc"
