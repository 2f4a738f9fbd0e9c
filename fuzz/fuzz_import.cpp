// Feeds arbitrary bytes to the semicolon import as the content of an import
// file. The import may make anything of them, but never crash or trip a
// sanitizer, always tell the user what it imports (or, for a table that
// Export Table wrote, that it refuses it and imports nothing), and leave a
// document that writes out to a text that reads back cleanly. The rows read from the
// bytes, written as a table export, must import again cell for cell.

#include "FuzzSupport.h"

#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "storage/Import.h"
#include "storage/ImportText.h"
#include "storage/TableExport.h"
#include "storage/TableExportLayout.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace orlev;

namespace {

// The import reads a file, so each input is written to the same file in a
// folder of this process's own.
const QString& inputPath()
{
    static const QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.txt"));
    return path;
}

void writeInput(const std::uint8_t* data, std::size_t size)
{
    QFile file(inputPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size))
               != static_cast<qint64>(size)) {
        std::fprintf(stderr, "cannot write the import file %s\n", qPrintable(inputPath()));
        std::exit(1);
    }
}

// Every line of an import file becomes an event, and each event costs a
// whole record written, read and written again. Past a few dozen lines more
// lines only repeat what fewer exercise, so longer inputs are left out of the
// corpus and runs stay fast. (Long lines, many fields, are not limited.)
constexpr std::size_t kMaxLineBreaks = 32;

bool tooManyLines(const std::uint8_t* data, std::size_t size)
{
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if ((data[i] == '\n' || data[i] == '\r') && ++breaks > kMaxLineBreaks)
            return true;
    }
    return false;
}

// The rows of `bytes` as a table (the first row the headings, as wide as the
// widest row) written as an export and imported again: every cell comes back,
// its line ends turned into blanks (headings: removed), short rows filled up.
void requireExportImportsBack(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     static_cast<qsizetype>(size));
    const QList<QStringList> rows = ImportText::rows(ImportText::decode(bytes));
    qsizetype columns = 0;
    for (const QStringList& row : rows)
        columns = std::max(columns, row.size());

    TableExport::Table table;
    table.headings = rows.front();
    while (table.headings.size() < columns)
        table.headings.append(QString());
    table.rows = rows.mid(1);

    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QList<QStringList> expected;
    QStringList headings = table.headings;
    for (QString& heading : headings)
        heading.remove(lineEnd);
    expected.append(headings);
    for (const QStringList& row : std::as_const(table.rows)) {
        QStringList cells;
        for (qsizetype c = 0; c < columns; ++c)
            cells.append(row.value(c).replace(lineEnd, QStringLiteral(" ")));
        expected.append(cells);
    }

    const QByteArray exported = TableExport::fileContent(table);
    if (ImportText::rows(ImportText::decode(exported)) != expected)
        fuzz::fail("an exported table did not import again cell for cell");
}

bool isTableExport(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     static_cast<qsizetype>(size));
    return TableExportLayout::isTableExport(ImportText::rows(ImportText::decode(bytes)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (tooManyLines(data, size))
        return -1; // not kept in the corpus
    ScriptedPlatform& scripted = fuzz::platform();
    writeInput(data, size);
    scripted.messages.clear();
    AnalysisDocument doc;
    const bool imported = Import::importFile(doc, inputPath(), nullptr);
    if (scripted.messages.isEmpty())
        fuzz::fail("the import did not tell what it imports or why it refuses");
    if (!imported) {
        // The one refusal of a readable file: a table export, which holds a
        // row per element rather than per event.
        if (!isTableExport(data, size))
            fuzz::fail("the import did not read its file");
        if (!doc.Handelserna.empty())
            fuzz::fail("a refused table export left events in the document");
    }
    fuzz::requireReadsBack(doc);
    requireExportImportsBack(data, size);
    return 0;
}
