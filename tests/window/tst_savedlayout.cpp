// What Save writes does not depend on what the picture showed. Every
// barrier's label rectangle is recorded by the layout, so scrolling the
// picture changes no byte of the saved file or of the autosave file, and a
// barrier moved by a change while out of sight is saved where the renderer
// now draws its label.
#include "CommandWindow.h"
#include "EditorScripts.h"
#include "SampleAnalysis.h"
#include "TestSupport.h"

#include "diagram/DiagramRenderer.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Orsak.h"
#include "strings/DynStrings.h"
#include "window/HandelseFonsterCommands.h"

#include <QDomDocument>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace orlev;

namespace {

// The colour of every barrier label's text; nothing else is drawn in it.
constexpr quint32 kLabelInk = 0x00B000;

bool isLabelInk(QRgb px)
{
    return qGreen(px) > qRed(px) + 60 && qGreen(px) > qBlue(px) + 60;
}

// Events "Event n", each with a cause above and a barrier below labelled
// "Check n"; every third also has a deviation, so the rows differ.
void buildLongAnalysis(AnalysisDocument& doc, int count)
{
    for (int i = 1; i <= count; ++i) {
        auto event = std::make_unique<Handelse>(QStringLiteral("Event %1").arg(i));
        auto cause = std::make_unique<Orsak>(QStringLiteral("Cause %1").arg(i), event.get());
        event->AddOrsak(std::move(cause));
        auto barrier = std::make_unique<Barriar>(QStringLiteral("Check %1").arg(i), event.get());
        barrier->textColor = kLabelInk;
        event->SetBarriar(std::move(barrier));
        if (i % 3 == 0)
            event->SetAvvikelse(std::make_unique<Avvikelse>(QString(), event.get()));
        doc.Handelserna.push_back(std::move(event));
    }
}

// The label rectangles of a saved file, barrier by barrier in file order.
QList<QRect> savedLabels(const QByteArray& file)
{
    QDomDocument dom;
    if (!dom.setContent(file))
        return {};
    QList<QRect> labels;
    const QDomNodeList barriers = dom.elementsByTagName(QStringLiteral("barriar"));
    for (int i = 0; i < barriers.size(); ++i) {
        const QDomElement barrier = barriers.at(i).toElement();
        const auto field = [&](const char* name) {
            return barrier.firstChildElement(QString::fromLatin1(name)).text().toInt();
        };
        labels << QRect(field("textensYtaX"), field("textensYtaY"), field("textensYtaW"),
                        field("textensYtaH"));
    }
    return labels;
}

// Where the renderer puts the label text of `event`'s barrier: the label
// ink found in the picture drawn at zoom 1 below the bar, in document units.
QRect drawnLabel(const AnalysisDocument& doc, const Handelse& event)
{
    const Barriar& barrier = *event.Barriaren;
    const QPoint origin(event.Xpos - 150, barrier.Ypos + barrier.h);
    QImage image(event.w + 300, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    RitaDennaYta(painter, doc, origin.x(), origin.y(), 1.0, image.size());
    painter.end();
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isLabelInk(image.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink.translated(origin);
}

} // namespace

class SavedLayoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPlatform> platform;
    QPointer<HandelseFonster> window;
    QTemporaryDir folder;

    AnalysisDocument& doc() { return window->document(); }
    QString filePath() const { return folder.filePath(QStringLiteral("long.quoh")); }

    // Save through the window's command; the first asks for the file.
    QByteArray save()
    {
        if (doc().dokumentfil.isEmpty())
            platform->queueSaveFile(filePath());
        if (!test::triggerCommand(*window, "FileSave"))
            return {};
        return test::fileBytes(filePath());
    }

    // Moves the picture's scroll bars as a user drags them, and lets the
    // picture paint what it then shows.
    void scrollTo(int horizontal, int vertical)
    {
        window->hScroll()->setValue(horizontal);
        window->vScroll()->setValue(vertical);
        window->huvudbilden()->grab();
    }

    void scrollToEnd() { scrollTo(window->hScroll()->maximum(), window->vScroll()->maximum()); }

private slots:
    void init()
    {
        QVERIFY(folder.isValid());
        QFile::remove(filePath());
        test::openCommandWindow(platform, window);
        test::showAnalysis(*window, [](AnalysisDocument& d) { buildLongAnalysis(d, 240); });
        window->huvudbilden()->grab();
    }

    void cleanup() { test::closeCommandWindow(platform, window); }

    // Saved at the start of the picture and again after scrolling to its
    // end: the same bytes, and the same as the autosave file the last
    // change wrote before anything was drawn.
    void scrollingChangesNoSavedByte()
    {
        QVERIFY(window->hScroll()->maximum() > 10 * window->huvudbilden()->width());
        QVERIFY(test::triggerCommand(*window, "AnalysdelGles")); // a change: an undo state, an autosave
        window->huvudbilden()->grab();
        const QByteArray autosaved = test::autosavedBytes(doc());
        const QByteArray first = save();
        QVERIFY(!first.isEmpty());
        scrollToEnd();
        QCOMPARE(save(), first);
        QCOMPARE(first, autosaved);
        // Every barrier's label is recorded, the ones never shown included.
        const QList<QRect> labels = savedLabels(first);
        QCOMPARE(labels.size(), 240);
        for (const QRect& label : labels)
            QVERIFY2(label.width() > 0 && label.height() > 0, qPrintable(QStringLiteral("%1 %2 %3 %4")
                         .arg(label.x()).arg(label.y()).arg(label.width()).arg(label.height())));
    }

    // The last barrier is drawn once at the end of the picture; back at the
    // start, a command moves it out of sight. The file holds the rectangle
    // its label is drawn in now.
    void barrierMovedOutOfSightIsSavedWhereItIsDrawn_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("new first event") << QStringLiteral("ElementNyHandelse");
        QTest::newRow("more space between events") << QStringLiteral("AnalysdelGles");
    }

    void barrierMovedOutOfSightIsSavedWhereItIsDrawn()
    {
        QFETCH(QString, command);
        scrollToEnd();
        scrollTo(0, 0);
        const Handelse& last = *doc().Handelserna.back();
        const Barriar& barrier = *last.Barriaren;
        // The last barrier's recorded label (an Undo may read the events anew).
        const auto recorded = [&] {
            const Barriar& b = *doc().Handelserna.back()->Barriaren;
            return QRect(b.textensYtaX, b.textensYtaY, b.textensYtaW, b.textensYtaH);
        };
        const QPoint barBefore(barrier.Xpos, barrier.Ypos);
        const QRect labelBefore = recorded();
        if (command == QLatin1String("ElementNyHandelse")) {
            test::queueEventEditor(*platform, {});
            test::queuePlacement(*platform, DynStrings::strDiaPlaceFirst());
        }
        QVERIFY(test::triggerCommand(*window, command.toLatin1().constData()));
        QCOMPARE(doc().Handelserna.back().get(), &last);
        QVERIFY(QPoint(barrier.Xpos, barrier.Ypos) != barBefore);
        const QRect saved = savedLabels(save()).constLast();
        // The drawn text lies in the saved rectangle and spans it across:
        // its glyphs stand off the rectangle's ends by their side bearings.
        const QRect ink = drawnLabel(doc(), last);
        QVERIFY(!ink.isEmpty());
        const QString where = QStringLiteral("ink %1..%2 x %3..%4, saved %5..%6 x %7..%8")
                                  .arg(ink.left()).arg(ink.right()).arg(ink.top()).arg(ink.bottom())
                                  .arg(saved.left()).arg(saved.right()).arg(saved.top()).arg(saved.bottom());
        QVERIFY2(saved.adjusted(-1, -1, 1, 1).contains(ink), qPrintable(where));
        QVERIFY2(ink.left() - saved.left() <= 3 && saved.right() - ink.right() <= 3, qPrintable(where));
        // Undo and Redo give the rectangle back with the barrier's place.
        QVERIFY(test::triggerCommand(*window, "EditUndo"));
        QCOMPARE(recorded(), labelBefore);
        QVERIFY(test::triggerCommand(*window, "EditRedo"));
        QCOMPARE(recorded(), saved);
    }
};

QTEST_MAIN(SavedLayoutTest)
#include "tst_savedlayout.moc"
