// Feeds arbitrary bytes to the document reader. Whatever it makes of them,
// the document it leaves must write out to a text that reads back cleanly:
// no crash, no sanitizer report, and every document written is readable.

#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentXml.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

using namespace orlev;

namespace {

ScriptedPlatform& platform()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    static ScriptedPlatform* scripted = [] {
        auto* p = new ScriptedPlatform;
        p->installAsCurrent();
        return p;
    }();
    Q_UNUSED(application);
    return *scripted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ScriptedPlatform& scripted = platform();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                           static_cast<qsizetype>(size));
    AnalysisDocument doc;
    DokFromXML(doc, text);
    doc.RenumberAll();
    const QByteArray written = documentXmlText(doc);

    scripted.messages.clear();
    AnalysisDocument again;
    if (DokFromXML(again, QString::fromUtf8(written)) != ReadOutcome::Read || !scripted.messages.isEmpty())
        std::abort(); // a document this program wrote did not read back cleanly
    again.RenumberAll();
    if (documentXmlText(again) != written)
        std::abort(); // reading and writing again changed the document
    scripted.messages.clear();
    return 0;
}
