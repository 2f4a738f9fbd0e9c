// Feeds arbitrary bytes to the semicolon import as the content of an import
// file. The import may make anything of them, but never crash or trip a
// sanitizer, always tell the user what it imports, and leave a document
// that writes out to a text that reads back cleanly.

#include "FuzzSupport.h"

#include "document/AnalysisDocument.h"
#include "platform/ScriptedPlatform.h"
#include "storage/Import.h"

#include <QFile>
#include <QTemporaryDir>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (tooManyLines(data, size))
        return -1; // not kept in the corpus
    ScriptedPlatform& scripted = fuzz::platform();
    writeInput(data, size);
    scripted.messages.clear();
    AnalysisDocument doc;
    if (!Import::importFile(doc, inputPath(), nullptr))
        fuzz::fail("the import did not read its file");
    if (scripted.messages.isEmpty())
        fuzz::fail("the import did not tell what it imports");
    fuzz::requireReadsBack(doc);
    return 0;
}
