// Feeds arbitrary bytes to the document reader. Whatever it makes of them,
// the document it leaves must write out to a text that reads back cleanly:
// no crash, no sanitizer report, and every document written is readable.

#include "FuzzSupport.h"

#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentXml.h"

#include <cstddef>
#include <cstdint>

using namespace orlev;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ScriptedPlatform& scripted = fuzz::platform();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                           static_cast<qsizetype>(size));
    AnalysisDocument doc;
    DokFromXML(doc, text);
    scripted.messages.clear();
    fuzz::requireReadsBack(doc);
    return 0;
}
