// A barrier's extent measures its label once for the label's rectangle and
// the measured height together. Over the documents under tests/data and a
// generated analysis of 1,000 events, laid out and moved to their margins,
// every barrier's corners must equal what its label rectangle and its
// extent without text give when each is asked on its own.
#include "ModelBuilders.h"
#include "ScriptedPlatform.h"
#include "TestSupport.h"

#include "diagram/DisplaySettings.h"
#include "diagram/Layout.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "model/Barriar.h"
#include "model/Handelse.h"
#include "storage/DocumentFiles.h"

#include <QDir>
#include <QTest>

#include <algorithm>

using namespace orlev;

namespace {

// Each barrier's corners against its pieces asked separately; returns how
// many barriers were checked.
int checkBarrierCorners(const AnalysisDocument& doc)
{
    int checked = 0;
    for (const auto& event : doc.Handelserna) {
        if (!event->HarBarriar())
            continue;
        const Barriar& barrier = *event->Barriaren;
        const QRect label = barrier.GetLabelRect();
        const QPoint noText = barrier.GetMaxPointNoText();
        const QPoint max(std::max(noText.x(), label.x() + label.width()),
                         std::max(noText.y(), label.y() + label.height()));
        if (barrier.GetMaxPoint() != max)
            return -1;
        const QPoint min(std::min(event->Xpos, label.x()), barrier.Ypos);
        if (barrier.GetMinPoint() != min)
            return -1;
        ++checked;
    }
    return checked;
}

void layOut(AnalysisDocument& doc)
{
    JusteraAllasPositioner(doc);
    AnpassaPositionSetYtterstaPunkten(doc);
}

QString words(int n)
{
    return QStringLiteral("the valve stuck open and the pump ran dry ").repeated(n).trimmed();
}

} // namespace

class TestBarrierExtent : public QObject {
    Q_OBJECT

private slots:
    void fixturesKeepTheirBarrierCorners()
    {
        ScriptedPlatform platform; // damaged files raise messages
        platform.installAsCurrent();
        int checked = 0;
        for (const QString& area : {QStringLiteral("documents"), QStringLiteral("tolerated"),
                                    QStringLiteral("damaged"), QStringLiteral("rewritten")}) {
            const QDir dir(test::dataPath(area));
            for (const QString& file : dir.entryList({QStringLiteral("*.quoh")}, QDir::Files)) {
                AnalysisDocument doc;
                ReadFile(doc, dir.filePath(file));
                SetAllRitaPara(doc);
                RenumberAndFitHeights(doc);
                layOut(doc);
                const int barriers = checkBarrierCorners(doc);
                QVERIFY2(barriers >= 0, qPrintable(file));
                checked += barriers;
            }
        }
        QVERIFY(checked > 0);
    }

    // Labels short and long, fixed to the event's width or not, with a
    // stored width, and an event without a barrier between.
    void generatedAnalysisKeepsItsBarrierCorners()
    {
        AnalysisDocument doc;
        for (int i = 0; i < 1000; ++i) {
            auto event = std::make_unique<Handelse>(QStringLiteral("Event %1").arg(i + 1));
            event->beskrivning = words(i % 4);
            event->w = 80 + i % 5 * 30;
            Handelse& e = *event;
            doc.AddHandelse(std::move(event), -1);
            if (i % 7 == 3)
                continue;
            Barriar& barrier = test::addBarrier(e, QStringLiteral("Barrier %1 ").arg(i) + words(i % 6));
            barrier.fastVidd = i % 2 == 0;
            if (i % 3 == 0)
                barrier.textensYtaW = 40 + i % 90;
        }
        RenumberAndFitHeights(doc);
        layOut(doc);
        QCOMPARE(checkBarrierCorners(doc), 1000 - 143);
        // A second layout of an unchanged analysis moves nothing.
        const int right = doc.ytterstaPunkten[0];
        const int bottom = doc.ytterstaPunkten[1];
        layOut(doc);
        QCOMPARE(doc.ytterstaPunkten[0], right);
        QCOMPARE(doc.ytterstaPunkten[1], bottom);
    }
};

QTEST_MAIN(TestBarrierExtent)
#include "tst_barrierextent.moc"
