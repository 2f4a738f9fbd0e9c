/*
 * Tests the process-wide element clipboard through its free functions. setCopiedElement stores a
 * parentless clone, copiedElement reads that clone, cloneCopiedElement hands out a fresh owned
 * copy on each call, and releaseCopiedElement empties the store. Because the store outlives single
 * tests, cleanup releases it after each one so that every test starts empty.
 */
#include "editing/ElementClipboard.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include <QTest>

using namespace orlev;

class TestElementClipboard : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { releaseCopiedElement(); }
    void emptyAtStart();
    void holdsAnUnattachedCloneUnaffectedByLaterEdits();
    void copyingAgainReplaces();
    void eachPasteGetsItsOwnClone();
    void recopyingTheClipboardElementIsSafe();
};

void TestElementClipboard::emptyAtStart()
{
    QVERIFY(copiedElement() == nullptr);
    QVERIFY(cloneCopiedElement() == nullptr);
}

void TestElementClipboard::holdsAnUnattachedCloneUnaffectedByLaterEdits()
{
    Handelse event(QStringLiteral("Pump stopped"));
    // The cause is created with the event as its parent and then handed over to the event, so the
    // original is attached when it is copied.
    auto cause = std::make_unique<Orsak>(QStringLiteral("Worn bearing"), &event);
    Orsak* original = cause.get();
    event.AddOrsak(std::move(cause));
    original->beskrivning = QStringLiteral("no oil");

    setCopiedElement(*original);
    const QUORObjekt* copy = copiedElement();
    QVERIFY(copy != nullptr);
    // The stored element is a separate object, not the one passed in.
    QVERIFY(copy != original);
    QCOMPARE(copy->kind(), ElementKind::Cause);
    // The clone is detached from the event the original belongs to.
    QVERIFY(copy->parent == nullptr);
    QCOMPARE(copy->namn, QStringLiteral("Worn bearing"));

    // Edits made to the original after copying, including clearing a field, must not reach the
    // copy.
    original->namn = QStringLiteral("Changed later");
    original->beskrivning.clear();
    QCOMPARE(copy->namn, QStringLiteral("Worn bearing"));
    QCOMPARE(copy->beskrivning, QStringLiteral("no oil"));
}

void TestElementClipboard::copyingAgainReplaces()
{
    Handelse first(QStringLiteral("First"));
    Handelse second(QStringLiteral("Second"));
    setCopiedElement(first);
    // The second copy replaces the first; the stored kind follows the new element.
    setCopiedElement(second);
    QCOMPARE(copiedElement()->namn, QStringLiteral("Second"));
    QCOMPARE(copiedElement()->kind(), ElementKind::Event);
}

void TestElementClipboard::eachPasteGetsItsOwnClone()
{
    Handelse event(QStringLiteral("Valve opened"));
    setCopiedElement(event);
    // Each call returns a new object owned by the caller.
    std::unique_ptr<QUORObjekt> pasteA = cloneCopiedElement();
    std::unique_ptr<QUORObjekt> pasteB = cloneCopiedElement();
    QVERIFY(pasteA && pasteB);
    QVERIFY(pasteA.get() != pasteB.get());
    // Neither paste is the stored element, so editing a paste leaves the clipboard and the other
    // paste unchanged.
    QVERIFY(pasteA.get() != copiedElement());
    pasteA->namn = QStringLiteral("edited after paste");
    QCOMPARE(copiedElement()->namn, QStringLiteral("Valve opened"));
    QCOMPARE(pasteB->namn, QStringLiteral("Valve opened"));
}

void TestElementClipboard::recopyingTheClipboardElementIsSafe()
{
    Handelse event(QStringLiteral("Alarm"));
    setCopiedElement(event);
    // The argument is the clipboard's own element, which this call replaces; its content must
    // survive the replacement.
    setCopiedElement(*copiedElement());
    QCOMPARE(copiedElement()->namn, QStringLiteral("Alarm"));
}

QTEST_MAIN(TestElementClipboard)
#include "tst_elementclipboard.moc"
