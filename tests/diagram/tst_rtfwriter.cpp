/*
 * Checks the RTF writer in two ways: escapeText is compared byte for byte with expected RTF, and
 * whole documents from write are parsed back with readRtf so their text, bold runs, font table,
 * families and point sizes can be compared. Paragraphs come either from the run and paragraph
 * helpers or from a QTextDocument through paragraphsOf.
 */
#include "diagram/RtfWriter.h"

#include "RtfReader.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace orlev;
using orlev::test::readRtf;
using Run = orlev::test::RtfContents::Run;

// Registering QList<Run> as a metatype lets QTest use it as a column type.
Q_DECLARE_METATYPE(QList<Run>)

namespace {

RtfRun run(const QString& text, bool bold = false, const QString& family = QStringLiteral("Calibri"),
           double size = 12.0)
{
    RtfRun r;
    r.text = text;
    r.bold = bold;
    r.fontFamily = family;
    r.pointSize = size;
    return r;
}

RtfParagraph paragraph(std::initializer_list<RtfRun> runs)
{
    RtfParagraph p;
    p.runs = runs;
    return p;
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data feeds rows to the slot of
// the same name without it.
class TestRtfWriter : public QObject {
    Q_OBJECT
private slots:
    void escapesText_data();
    void escapesText();
    void roundTripsTextAndBoldRuns_data();
    void roundTripsTextAndBoldRuns();
    void writesFontTableAndSizes();
    void roundTripsATextDocument();
    void outputIsPlainAscii();
};

void TestRtfWriter::escapesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("ascii") << "Pump 12: ok" << QByteArray("Pump 12: ok");
    QTest::newRow("specials") << "a\\b{c}" << QByteArray("a\\\\b\\{c\\}");
    // After each \u character its stand-in: the character's byte in code
    // page 1252, which the header declares, or "?" where it has none.
    QTest::newRow("latin letter") << QString::fromUtf8("é") << QByteArray("\\u233\\'e9");
    QTest::newRow("no-break space, the first beyond ASCII") << QString(QChar(0xA0)) << QByteArray("\\u160\\'a0");
    QTest::newRow("y with diaeresis, the last of Latin-1") << QString(QChar(0xFF)) << QByteArray("\\u255\\'ff");
    QTest::newRow("A with macron, beyond the code page") << QString(QChar(0x100)) << QByteArray("\\u256?");
    QTest::newRow("euro, where the code page differs from Latin-1")
        << QString::fromUtf8("€") << QByteArray("\\u8364\\'80");
    QTest::newRow("en dash") << QString::fromUtf8("–") << QByteArray("\\u8211\\'96");
    QTest::newRow("Y with diaeresis, the last of that range")
        << QString::fromUtf8("Ÿ") << QByteArray("\\u376\\'9f");
    // U+0080 gets "?" although Latin-1 would give byte 0x80, because in code page 1252 that byte
    // is the euro, as the row above shows.
    QTest::newRow("a control code whose byte holds another character")
        << QString(QChar(0x80)) << QByteArray("\\u128?");
    QTest::newRow("arrow") << QString::fromUtf8("→") << QByteArray("\\u8594?");
    // U+FFFD is 65533, beyond the signed 16-bit range, and 65533 - 65536 gives -3.
    QTest::newRow("above 32767 is negative") << QString(QChar(0xFFFD)) << QByteArray("\\u-3?");
    QTest::newRow("beyond the BMP: surrogate pair")
        << QString::fromUtf8("\xF0\x9F\x98\x80") << QByteArray("\\u-10179?\\u-8704?");
    // The control word ends with a space so the next letter is not read as part of its name.
    QTest::newRow("tab") << "a\tb" << QByteArray("a\\tab b");
    QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b" << QByteArray("a\\line b");
    QTest::newRow("control characters dropped") << QString("a") + QChar(7) + "b" << QByteArray("ab");
}

void TestRtfWriter::escapesText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, rtf);
    QCOMPARE(RtfWriter::escapeText(text), rtf);
}

void TestRtfWriter::roundTripsTextAndBoldRuns_data()
{
    QTest::addColumn<QList<RtfParagraph>>("paragraphs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Run>>("boldRuns");

    // Paragraphs are joined by "\n" with none after the last, so five paragraphs give four
    // newlines; bold runs are start and length pairs, here the 12 characters of "Event1: Pump".
    QTest::newRow("one bold line then plain")
        << QList<RtfParagraph>{paragraph({run("Event1: Pump", true)}), paragraph({}),
                               paragraph({run("---")}), paragraph({}), paragraph({})}
        << "Event1: Pump\n\n---\n\n" << QList<Run>{{0, 12}};
    // Offsets count UTF-16 units: the first paragraph is 29 units because the emoji counts as two,
    // so after its newline the bold "ÅÄÖ" starts at 30.
    QTest::newRow("braces, backslash and letters beyond ASCII")
        << QList<RtfParagraph>{paragraph({run(QString::fromUtf8("Händelse {1}"), true),
                                          run(QString::fromUtf8(" \\ Ørsted – 😀 ok"))}),
                               paragraph({run(QString::fromUtf8("ÅÄÖ"), true)})}
        << QString::fromUtf8("Händelse {1} \\ Ørsted – 😀 ok\nÅÄÖ") << QList<Run>{{0, 12}, {30, 3}};
    QTest::newRow("bold in the middle of a paragraph")
        << QList<RtfParagraph>{paragraph({run("plain "), run("bold", true), run(" plain")})}
        << "plain bold plain" << QList<Run>{{6, 4}};
    // With no paragraphs the output must still parse as valid RTF.
    QTest::newRow("empty") << QList<RtfParagraph>{} << QString() << QList<Run>{};
}

void TestRtfWriter::roundTripsTextAndBoldRuns()
{
    QFETCH(QList<RtfParagraph>, paragraphs);
    QFETCH(QString, text);
    QFETCH(QList<Run>, boldRuns);

    const auto contents = readRtf(RtfWriter::write(paragraphs));
    QVERIFY(contents.valid);
    QCOMPARE(contents.text, text);
    QCOMPARE(contents.boldRuns(), boldRuns);
}

void TestRtfWriter::writesFontTableAndSizes()
{
    const QList<RtfParagraph> paragraphs{
        paragraph({run("a", true, "Calibri", 12), run("b", false, QString::fromUtf8("Sans {ö}"), 9.5)}),
        paragraph({run("c", false, "Calibri", 20)}), paragraph({}), paragraph({run("d", false, "Calibri", 20)})};
    const auto contents = readRtf(RtfWriter::write(paragraphs));
    QVERIFY(contents.valid);
    // Each family appears once, in order of first use, and braces and non-ASCII in a name come
    // back intact.
    QCOMPARE(contents.fontTable, (QStringList{"Calibri", QString::fromUtf8("Sans {ö}")}));
    QCOMPARE(contents.text, QStringLiteral("ab\nc\n\nd"));
    // family, pointSize and bold hold one entry per character of text, newlines included: in
    // "ab\nc\n\nd" index 3 is "c" and index 5 is the newline of the empty paragraph.
    QCOMPARE(contents.family.at(0), QStringLiteral("Calibri"));
    QCOMPARE(contents.family.at(1), QString::fromUtf8("Sans {ö}"));
    QCOMPARE(contents.pointSize.at(0), 12.0);
    QCOMPARE(contents.pointSize.at(1), 9.5);
    QCOMPARE(contents.pointSize.at(3), 20.0);
    // An empty paragraph keeps the size of the text around it.
    QCOMPARE(contents.pointSize.at(5), 20.0);
    QCOMPARE(contents.bold, (QList<bool>{true, false, false, false, false, false, false}));
}

void TestRtfWriter::roundTripsATextDocument()
{
    QTextDocument document;
    QFont font(QStringLiteral("Calibri"));
    font.setPointSize(12);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QString::fromUtf8("Cause1: Träd {x}"), bold);
    cursor.insertText(QStringLiteral("\nplain line\n"), QTextCharFormat());
    cursor.insertText(QStringLiteral("end"), bold);

    const auto contents = readRtf(RtfWriter::write(RtfWriter::paragraphsOf(document)));
    QVERIFY(contents.valid);
    QCOMPARE(contents.text, QString::fromUtf8("Cause1: Träd {x}\nplain line\nend"));
    // "Cause1: Träd {x}" is 16 characters, then "\n", "plain line" and another "\n" fill offsets
    // 16 to 27, so "end" starts at 28.
    QCOMPARE(contents.boldRuns(), (QList<Run>{{0, 16}, {28, 3}}));
    QCOMPARE(contents.family.at(0), QStringLiteral("Calibri"));
    // Offset 17 lies in "plain line", inserted with an empty format, so its 12 pt must come from
    // the document's default font.
    QCOMPARE(contents.pointSize.at(17), 12.0);
}

void TestRtfWriter::outputIsPlainAscii()
{
    const QByteArray rtf = RtfWriter::write({paragraph({run(QString::fromUtf8("日本語 ÆØÅ"), true)})});
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
    // A byte at or above 0x80 would mean unescaped text; QVERIFY2 prints the whole RTF on failure.
    for (const char c : rtf)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, rtf.constData());
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
