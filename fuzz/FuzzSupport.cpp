/*
 * Gives the fuzz targets one shared off-screen application and scripted platform, a fail that
 * aborts, and a round-trip check. The check numbers the document, writes it, reads the text into a
 * fresh document expecting Read with no messages, numbers that one and requires its written text
 * to equal the first byte for byte.
 */
#include "FuzzSupport.h"

#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentXml.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace orlev::fuzz {

ScriptedPlatform& platform()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // QT_QPA_PLATFORM is set before the application is constructed so Qt picks the offscreen
    // plugin; argc and argv are static because QGuiApplication needs them to stay valid for its
    // whole life.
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

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

void requireReadsBack(AnalysisDocument& document)
{
    ScriptedPlatform& scripted = platform();
    document.RenumberAll();
    const QByteArray written = documentXmlText(document);

    // Messages are cleared before the read so only that read's messages count, and again at the
    // end so the caller's next check starts empty.
    scripted.messages.clear();
    AnalysisDocument again;
    if (DokFromXML(again, QString::fromUtf8(written)) != ReadOutcome::Read)
        fail("a document this program wrote did not read back");
    if (!scripted.messages.isEmpty())
        fail("reading a document this program wrote gave a message");
    again.RenumberAll();
    if (documentXmlText(again) != written)
        fail("reading and writing again changed the document");
    scripted.messages.clear();
}

} // namespace orlev::fuzz
