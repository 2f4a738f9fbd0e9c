// A command that fails half-way leaves the document as it was: whatever path
// ran it (its action, the picture's context menu, a key on the picture), the
// last recorded state is back, the views show it, and the user is told why.
#include "CommandWindow.h"
#include "ElementTrees.h"
#include "TableSamples.h"

#include "editing/ElementClipboard.h"
#include "editing/PictureGestures.h"
#include "strings/DynStrings.h"

#include <QScrollBar>
#include <QtTest>

#include <stdexcept>

using namespace orlev;

class FailedCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPlatform> platform;
    QPointer<HandelseFonster> window;

    AnalysisDocument& doc() { return window->document(); }
    QWidget* picture() { return window->huvudbilden(); }

    // The picture pixel of an element's top-left corner, a little inside.
    QPoint pixelInside(const QUORObjekt& element)
    {
        const double zoom = window->zoom();
        return {qRound((element.Xpos - window->hScroll()->value() + 8) * zoom),
                qRound((element.Ypos - window->vScroll()->value() + 8) * zoom)};
    }

    // Redefines the window's command `name` as one that takes the first
    // event out, renames the next and then fails.
    void makeFailHalfWay(const QString& name, bool standardFailure)
    {
        Command failing;
        failing.name = name;
        failing.handler = [this, standardFailure]() -> bool {
            window->session().select(nullptr);
            doc().Handelserna.erase(doc().Handelserna.begin());
            doc().Handelserna.front()->namn = QStringLiteral("Half-made");
            if (standardFailure)
                throw std::runtime_error("The disk is on fire.");
            throw 42;
        };
        window->commands().windowCommands().define(std::move(failing));
        window->commands().refresh();
    }

private slots:
    void init()
    {
        test::openCommandWindow(platform, window);
        window->resize(1000, 700);
        window->SetVy(static_cast<int>(ViewMode::SideBySide));
        test::showAnalysis(*window, &test::fillSampleAnalysis);
    }

    void cleanup()
    {
        test::closeCommandWindow(platform, window);
        releaseCopiedElement();
    }

    void halfMadeChangeIsTakenBack_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("standardFailure");
        QTest::addColumn<QString>("told");
        QTest::newRow("menu item") << "action" << true << "The disk is on fire.";
        QTest::newRow("menu item, not a standard exception") << "action" << false << "Unexpected failure.";
        QTest::newRow("picture's context menu") << "context menu" << true << "The disk is on fire.";
        QTest::newRow("Delete key on the picture") << "key" << true << "The disk is on fire.";
    }
    void halfMadeChangeIsTakenBack()
    {
        QFETCH(QString, path);
        QFETCH(bool, standardFailure);
        QFETCH(QString, told);
        const QString recorded = test::documentText(*window);
        const int states = doc().undoStateCount();
        const int rows = window->huvudtabellen()->rowCount();
        // Both commands stand in the picture's menu of a selected event.
        const QString name = path == QLatin1String("key") ? QStringLiteral("EditClear")
                                                           : QStringLiteral("ElementResetStorlek");
        makeFailHalfWay(name, standardFailure);
        const QPoint onFirstEvent = pixelInside(*doc().Handelserna.front());
        QTest::mouseClick(picture(), Qt::LeftButton, {}, onFirstEvent);
        QCOMPARE(doc().valtElement(), doc().Handelserna.front().get());

        if (path == QLatin1String("action")) {
            QVERIFY(test::triggerCommand(*window, qPrintable(name)));
        } else if (path == QLatin1String("context menu")) {
            platform->queuePopupChoice(DynStrings::text(QStringLiteral("strMenuAnalysdelResetS")));
            QTest::mouseClick(picture(), Qt::RightButton, {}, onFirstEvent);
        } else {
            QTest::keyClick(picture(), Qt::Key_Delete);
        }

        QCOMPARE(platform->messages, QStringList{told});
        QCOMPARE(test::documentText(*window), recorded);
        QCOMPARE(doc().undoStateCount(), states);
        QVERIFY(!doc().isChanged());
        QVERIFY(test::elementsTitled(doc(), QStringLiteral("Half-made")).isEmpty());
        QVERIFY(!doc().valtElement() || doc().contains(doc().valtElement()));
        // The views show the document put back, and go on working.
        QCOMPARE(window->huvudtabellen()->rowCount(), rows);
        QCOMPARE(window->huvudtabellen()->cellText(0, 1), doc().Handelserna.front()->namn);
        QVERIFY(!picture()->grab().isNull());
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelInside(*doc().Handelserna.front()));
        QCOMPARE(doc().valtElement(), doc().Handelserna.front().get());
    }

    // A command that fails before changing anything reads nothing back.
    void failureWithoutAChangeKeepsTheElements()
    {
        Command failing;
        failing.name = QStringLiteral("ElementResetStorlek");
        failing.handler = []() -> bool { throw std::runtime_error("Nothing done."); };
        window->commands().windowCommands().define(std::move(failing));
        const Handelse* first = doc().Handelserna.front().get();
        QVERIFY(test::triggerCommand(*window, "ElementResetStorlek"));
        QCOMPARE(platform->messages, QStringList{QStringLiteral("Nothing done.")});
        QCOMPARE(doc().Handelserna.front().get(), first);
    }
};

QTEST_MAIN(FailedCommandsTest)
#include "tst_failedcommands.moc"
