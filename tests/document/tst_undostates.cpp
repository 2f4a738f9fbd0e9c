/*
 * Tests UndoStates, a linear history of document states with a current point and a clean marker.
 * Each data row is a string of steps that is replayed and then checked. Each state is a one-chunk
 * ChunkedText fingerprinted from its text, so equal letters give equal states. After the replay
 * the test reads back the held states, the point, cleanness and how often changed was emitted, and
 * derives canUndo and canRedo from the point.
 */
#include "document/UndoStates.h"

#include <QSignalSpy>
#include <QTest>

using namespace orlev;

namespace {

// A state of one chunk holding `text`.
ChunkedText stateOf(const QByteArray& text)
{
    // The fingerprint is taken from the same bytes the chunk holds.
    Fingerprinter fingerprinter;
    fingerprinter.addBytes(text);
    return ChunkedText{{std::make_shared<TextChunk>(fingerprinter.take(), text)}};
}

} // namespace

class TestUndoStates : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
};

void TestUndoStates::steps_data()
{
    // Steps: a letter records that state ("a", "b", ...), < is undo, > redo,
    // s marks the state shown clean. Then: the states held, the point, what
    // is shown clean, and how often `changed` was told.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("point");
    QTest::addColumn<bool>("clean");
    QTest::addColumn<int>("told");
    QTest::newRow("nothing") << "" << "" << -1 << false << 0;
    QTest::newRow("first") << "a" << "a" << 0 << false << 1;
    // Recording a state equal to the current one adds nothing and emits nothing; "aba" shows that
    // a state equal only to an earlier one is still recorded.
    QTest::newRow("same state again is no step") << "aa" << "a" << 0 << false << 1;
    QTest::newRow("same as before, not as shown") << "aba" << "aba" << 2 << false << 3;
    QTest::newRow("undo at the start") << "a<" << "a" << 0 << false << 1;
    QTest::newRow("redo at the end") << "ab>" << "ab" << 1 << false << 2;
    // In "abc<<d", three records, two undos and the final record emit six times, and d replaces
    // both b and c.
    QTest::newRow("undo drops redo on record") << "abc<<d" << "ad" << 1 << false << 6;
    QTest::newRow("clean follows the point") << "abs<" << "ab" << 0 << false << 3;
    // markClean emits nothing: "abs<>" counts only a, b, the undo and the redo.
    QTest::newRow("back to clean") << "abs<>" << "ab" << 1 << true << 4;
    // Recording c at point 0 drops b, the clean state, so redoing to c is not clean.
    QTest::newRow("clean state dropped") << "abs<c>" << "ac" << 1 << false << 4;
}

void TestUndoStates::steps()
{
    QFETCH(QString, steps);
    QFETCH(QString, held);
    QFETCH(int, point);
    QFETCH(bool, clean);
    QFETCH(int, told);
    UndoStates states;
    QSignalSpy changed(&states, &UndoStates::changed);
    // Any character other than <, > and s becomes a one-byte state holding that letter.
    for (const QChar step : steps) {
        if (step == QLatin1Char('<'))
            states.undo();
        else if (step == QLatin1Char('>'))
            states.redo();
        else if (step == QLatin1Char('s'))
            states.markClean();
        else
            states.record(stateOf(QByteArray(1, step.toLatin1())));
    }
    QString shown;
    for (const ChunkedText& state : states.states())
        shown += QString::fromLatin1(state.text());
    QCOMPARE(shown, held);
    QCOMPARE(states.point(), point);
    QCOMPARE(states.isClean(), clean);
    QCOMPARE(changed.count(), told);
    // canUndo holds when the point is past the first state and canRedo when states follow it; for
    // the empty row, point -1 with nothing held makes both false.
    QCOMPARE(states.canUndo(), point > 0);
    QCOMPARE(states.canRedo(), point < int(held.size()) - 1);
}

// Generates a main with a non-GUI application object.
QTEST_GUILESS_MAIN(TestUndoStates)
#include "tst_undostates.moc"
