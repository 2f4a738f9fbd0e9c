/*
 * Tests AccessKeys::assign, which marks one key in each caption of a group with an ampersand, and
 * shownText and keyOf, which read a caption back. Each assign row is checked against its expected
 * captions, and also for properties that must hold in every row. The shown text must give back the
 * input text. Each key may appear once, never from the taken set. Qt's own mnemonic parser must
 * find the same key.
 */
#include "strings/AccessKeys.h"

#include <QKeySequence>
#include <QTest>

using namespace orlev;

// Access keys are chosen per group of captions (one menu, one dialog): each
// key once, the texts shown unchanged.
class TestAccessKeys : public QObject {
    Q_OBJECT
private slots:
    void assign_data();
    void assign();
    void shownTextUndoesTheCaption_data();
    void shownTextUndoesTheCaption();
};

void TestAccessKeys::assign_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QStringList>("captions");

    // Each caption takes the first letter of its first word when that letter is still free.
    QTest::newRow("first letters") << QStringList{"New", "Open…", "Close"} << ""
                                   << QStringList{"&New", "&Open…", "&Close"};
    QTest::newRow("clash goes to the next word")
        << QStringList{"Save", "Save As…"} << "" << QStringList{"&Save", "Save &As…"};
    // Save takes S and Save As takes A. Page Setup takes P. Print finds P taken and has no later
    // word, so it falls back to any free letter, r.
    QTest::newRow("case ignored, then any letter")
        << QStringList{"Save", "Save As…", "Page Setup…", "Print…"} << ""
        << QStringList{"&Save", "Save &As…", "&Page Setup…", "P&rint…"};
    QTest::newRow("after a hyphen counts as a word")
        << QStringList{"Show Table", "Side-by-side"} << ""
        << QStringList{"&Show Table", "Side-&by-side"};
    // Keys passed in as taken count as used: OK cannot take O, so it takes K.
    QTest::newRow("keys already taken") << QStringList{"OK"} << "O" << QStringList{"O&K"};
    // A literal ampersand is doubled in the caption so it shows as one. Sand finds S taken and has
    // no other word, so it takes its next letter, a.
    QTest::newRow("ampersand shows as it stands")
        << QStringList{"Salt & Pepper", "Sand"} << ""
        << QStringList{"&Salt && Pepper", "S&and"};
    // Ab takes A and Ba takes B. AB then has only letters already used, case ignored, so it is
    // left without a key and unchanged.
    QTest::newRow("nothing free: no key")
        << QStringList{"Ab", "Ba", "AB"} << "" << QStringList{"&Ab", "&Ba", "AB"};
    // Non-ASCII letters and digits serve as keys as well as ASCII letters do.
    QTest::newRow("digits and non-ASCII letters")
        << QStringList{"Ärende", "100%", "Åtgärd"} << ""
        << QStringList{"&Ärende", "&100%", "&Åtgärd"};
    // Texts with no letter or digit get no key and are returned as given, the empty one included.
    QTest::newRow("empty and punctuation-only texts")
        << QStringList{"", "…", "Zoom"} << "" << QStringList{"", "…", "&Zoom"};
}

void TestAccessKeys::assign()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, taken);
    QFETCH(QStringList, captions);
    // The taken string becomes a set of keys: the row with "O" gives {O}.
    QSet<QChar> takenKeys;
    for (QChar c : taken)
        takenKeys.insert(c);
    const QStringList result = AccessKeys::assign(texts, takenKeys);
    QCOMPARE(result, captions);
    QSet<QChar> keys;
    for (int i = 0; i < result.size(); ++i) {
        QCOMPARE(AccessKeys::shownText(result.at(i)), texts.at(i));
        const QChar key = AccessKeys::keyOf(result.at(i));
        // A caption without a key, where keyOf gives a null QChar, has nothing to check for
        // clashes or for Qt.
        if (key.isNull())
            continue;
        // The message names the caption whose key clashes within the group or with a taken key.
        QVERIFY2(!keys.contains(key) && !takenKeys.contains(key), qPrintable(result.at(i)));
        keys.insert(key);
        // Qt reads the same key from the caption.
        QCOMPARE(QKeySequence::mnemonic(result.at(i)), QKeySequence(Qt::ALT | key.unicode()));
    }
}

void TestAccessKeys::shownTextUndoesTheCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("key");
    // A caption with no ampersand shows as it stands and has no key.
    QTest::newRow("plain") << "Quit" << "Quit" << "";
    QTest::newRow("key inside") << "P&rint…" << "Print…" << "R";
    // The doubled ampersand is a literal one; only the single ampersand before B marks a key.
    QTest::newRow("doubled ampersand") << "A && &B" << "A & B" << "B";
    // A single ampersand at the end marks nothing and is dropped from the shown text.
    QTest::newRow("trailing ampersand") << "Odd&" << "Odd" << "";
}

void TestAccessKeys::shownTextUndoesTheCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QFETCH(QString, key);
    QCOMPARE(AccessKeys::shownText(caption), shown);
    // An empty key column stands for no key, which keyOf reports as a null QChar.
    QCOMPARE(AccessKeys::keyOf(caption), key.isEmpty() ? QChar() : key.at(0));
}

QTEST_MAIN(TestAccessKeys)
#include "tst_accesskeys.moc"
