/*
 * Tests how WrittenForms turns booleans, colours, integers and reals into text and back, and how
 * it strips characters that XML cannot hold. Each check is a QTest data-driven pair: the _data
 * slot declares columns and adds named rows, and QTest runs the matching slot once per row, which
 * reads the row with QFETCH. Several checks are round trips, where the text written for a value
 * must read back to exactly that value. The byte writers fill a plain char buffer of
 * kMaxValueBytes and must produce the same text as the QString writers.
 */
#include "core/WrittenForms.h"

#include <QTest>

#include <initializer_list>
#include <limits>
#include <optional>

using namespace orlev;

// Lets std::optional<bool> be held in a QVariant, which is the form that QTest data and
// comparisons carry values in.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// A text of the given UTF-16 code units, lone surrogates included.
QString codeUnits(std::initializer_list<char16_t> units)
{
    // A u"" literal cannot name a surrogate code point, so unpaired surrogates are built here one
    // unit at a time.
    QString text;
    // Each unit becomes its own QChar and is kept unchanged, whether or not it pairs with a
    // neighbour.
    for (const char16_t unit : units)
        text.append(QChar(unit));
    return text;
}

} // namespace

class TestWrittenForms : public QObject {
    Q_OBJECT
private slots:
    void booleans_data();
    void booleans();
    void colours_data();
    void colours();
    void integers_data();
    void integers();
    void writtenNumbers_data();
    void writtenNumbers();
    void realsRoundTrip_data();
    void realsRoundTrip();
    void realReaderRejects();
    void xmlIllegalCharacters_data();
    void xmlIllegalCharacters();
};

void TestWrittenForms::booleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // 1 true, 0 false, -1 no value
    QTest::newRow("True") << "True" << 1;
    QTest::newRow("False") << "False" << 0;
    QTest::newRow("lower") << "true" << 1;
    QTest::newRow("upper") << "FALSE" << 0;
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("zero") << "0" << 0;
    // Surrounding whitespace, including a newline, is ignored before the text is read.
    QTest::newRow("blanks") << "  True\n" << 1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("yes") << "yes" << -1;
    QTest::newRow("two") << "2" << -1;
}

void TestWrittenForms::booleans()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    const std::optional<bool> value = WrittenForms::toBool(text);
    // A row with expected -1 must give an empty optional, so the value is compared only when one
    // exists.
    QCOMPARE(value.has_value(), expected >= 0);
    if (value)
        QCOMPARE(*value, expected == 1);
    // The written form is always the capitalised word, whatever the row read.
    QCOMPARE(WrittenForms::fromBool(true), QStringLiteral("True"));
    QCOMPARE(WrittenForms::fromBool(false), QStringLiteral("False"));
}

void TestWrittenForms::colours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("value");
    QTest::newRow("white") << "&h00FFFFFF" << true << quint32(0x00FFFFFF);
    QTest::newRow("text colour") << "&h01000000" << true << quint32(0x01000000);
    QTest::newRow("all bits") << "&hFFFFFFFF" << true << quint32(0xFFFFFFFF);
    QTest::newRow("lower case") << "&hff00aa" << true << quint32(0x00FF00AA);
    QTest::newRow("capital H") << "&H10" << true << quint32(0x10);
    QTest::newRow("decimal") << "16777215" << true << quint32(0x00FFFFFF);
    // A decimal -1 wraps to all 32 bits set, the same bits as "&hFFFFFFFF".
    QTest::newRow("negative decimal") << "-1" << true << quint32(0xFFFFFFFF);
    // Nine hex digits need more than 32 bits, so the text is rejected rather than truncated.
    QTest::newRow("nine digits") << "&h100000000" << false << quint32(0);
    QTest::newRow("no digits") << "&h" << false << quint32(0);
    QTest::newRow("garbage") << "red" << false << quint32(0);
    QTest::newRow("empty") << "" << false << quint32(0);
}

void TestWrittenForms::colours()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(quint32, value);
    const std::optional<quint32> read = WrittenForms::toColour(text);
    QCOMPARE(read.has_value(), valid);
    if (valid) {
        QCOMPARE(*read, value);
        // The written form is 8 upper-case digits and reads back to the same bits.
        const QString written = WrittenForms::fromColour(value);
        QVERIFY(written.startsWith(QLatin1String("&h")));
        // Two prefix characters plus eight zero-padded digits; for example, 0x10 is written
        // "&h00000010".
        QCOMPARE(written.size(), 10);
        QCOMPARE(written.mid(2), written.mid(2).toUpper());
        QCOMPARE(WrittenForms::toColour(written), std::optional<quint32>(value));
    }
}

void TestWrittenForms::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "42" << true << 42;
    QTest::newRow("negative") << "-1" << true << -1;
    QTest::newRow("blanks") << " 7 " << true << 7;
    // Fractions are cut toward zero, so 3.7 gives 3 and -37.5 gives -37.
    QTest::newRow("fraction") << "3.7" << true << 3;
    QTest::newRow("negative fraction") << "-37.5" << true << -37;
    // Out-of-range values clamp to the int limits and still count as valid.
    QTest::newRow("too big") << "99999999999" << true << 2147483647;
    QTest::newRow("too small") << "-99999999999" << true << int(-2147483647 - 1);
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
}

void TestWrittenForms::integers()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<int> read = WrittenForms::toInt(text);
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QCOMPARE(*read, value);
    // The two-argument form returns the fallback, here 99, only when the text does not read as a
    // number.
    QCOMPARE(WrittenForms::toInt(text, 99), valid ? value : 99);
}

void TestWrittenForms::writtenNumbers_data()
{
    QTest::addColumn<qint64>("integer");
    QTest::addColumn<QString>("integerText");
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("colourText");
    QTest::newRow("zero") << qint64(0) << "0" << quint32(0) << "&h00000000";
    QTest::newRow("minus one") << qint64(-1) << "-1" << quint32(0xFFFFFFFF) << "&hFFFFFFFF";
    // One past the int maximum, which fromInt accepts because it takes a qint64.
    QTest::newRow("high bit") << qint64(2147483648) << "2147483648" << quint32(0x80000000)
                              << "&h80000000";
    // The 20-character 64-bit minimum is the longest integer text written into the byte buffer.
    QTest::newRow("64-bit minimum") << std::numeric_limits<qint64>::min() << "-9223372036854775808"
                                    << quint32(0x0000000A) << "&h0000000A";
    QTest::newRow("64-bit maximum") << std::numeric_limits<qint64>::max() << "9223372036854775807"
                                    << quint32(0xDEADBEEF) << "&hDEADBEEF";
}

// The texts and the byte writers give the same forms.
void TestWrittenForms::writtenNumbers()
{
    QFETCH(qint64, integer);
    QFETCH(QString, integerText);
    QFETCH(quint32, colour);
    QFETCH(QString, colourText);
    QCOMPARE(WrittenForms::fromInt(integer), integerText);
    QCOMPARE(WrittenForms::fromColour(colour), colourText);
    // The buffer is not terminated; each writer returns the count of characters written, and that
    // count is used as the view's length.
    char bytes[WrittenForms::kMaxValueBytes];
    QCOMPARE(QLatin1StringView(bytes, WrittenForms::writeInt(bytes, integer)), integerText);
    QCOMPARE(QLatin1StringView(bytes, WrittenForms::writeColour(bytes, colour)), colourText);
}

void TestWrittenForms::realsRoundTrip_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("written");
    QTest::newRow("zoom") << 1.25 << "1.25";
    // A whole number is written with no fraction or decimal point.
    QTest::newRow("whole") << 2.0 << "2";
    // 0.8 * 0.8 is not exactly 0.64 in binary, so enough digits are written to read back to the
    // same double.
    QTest::newRow("binary fraction") << 0.8 * 0.8 << "0.6400000000000001";
    QTest::newRow("max zoom") << 5.96046447753906 << "5.96046447753906";
    QTest::newRow("negative") << -0.5 << "-0.5";
}

void TestWrittenForms::realsRoundTrip()
{
    QFETCH(double, value);
    QFETCH(QString, written);
    QCOMPARE(WrittenForms::fromReal(value), written);
    // Exact double equality: the written text must restore every bit of the value.
    QCOMPARE(WrittenForms::toReal(written), std::optional<double>(value));
}

void TestWrittenForms::realReaderRejects()
{
    // A comma is not accepted as the decimal separator.
    QVERIFY(!WrittenForms::toReal(QStringLiteral("1,25")));
    QVERIFY(!WrittenForms::toReal(QStringLiteral("nan")));
    QVERIFY(!WrittenForms::toReal(QStringLiteral("inf")));
    QVERIFY(!WrittenForms::toReal(QString()));
    // An unreadable text gives the fallback passed as the second argument.
    QCOMPARE(WrittenForms::toReal(QStringLiteral("x"), 1.25), 1.25);
}

void TestWrittenForms::xmlIllegalCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("plain") << "a & <b>" << "a & <b>";
    // Tab, LF and CR are the only characters below 0x20 that XML 1.0 allows.
    QTest::newRow("tab, LF, CR survive") << "a\tb\nc\rd" << "a\tb\nc\rd";
    QTest::newRow("vertical tab") << "a\vb" << "ab";
    // The length is given explicitly because the embedded NUL would otherwise end the string
    // early.
    QTest::newRow("NUL and 0x1F") << QString::fromUtf16(u"a\u0000b\u001Fc", 5) << "abc";
    QTest::newRow("form feed") << "x\fy" << "xy";
    QTest::newRow("U+FFFE U+FFFF") << QString::fromUtf16(u"a\uFFFEb\uFFFF") << "ab";
    QTest::newRow("lone high surrogate") << (QString(QChar(0xD800)) + "x") << "x";
    QTest::newRow("lone low surrogate") << ("x" + QString(QChar(0xDC00))) << "x";
    // A properly paired high and low surrogate is a legal character and is kept whole.
    QTest::newRow("pair kept") << QString::fromUtf16(u"\U0001F600") << QString::fromUtf16(u"\U0001F600");
    QTest::newRow("at both ends and in a row")
        << QString::fromUtf16(u"\u0001a\u0002\u0003b\uFFFF") << "ab";
    QTest::newRow("only illegal") << QString::fromUtf16(u"\u0001\u0002") << "";
    // Only the unpaired 0xD800 is dropped; the pair 0xD83D 0xDE00 that follows it survives.
    QTest::newRow("pair after a lone high surrogate")
        << codeUnits({u'x', 0xD800, 0xD83D, 0xDE00}) << QString::fromUtf16(u"x\U0001F600");
    // A lone low surrogate at the start and a lone high surrogate at the end are both removed.
    QTest::newRow("lone surrogates at the ends")
        << codeUnits({0xDC00, u'a', u'b', 0xD800}) << "ab";
}

void TestWrittenForms::xmlIllegalCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(WrittenForms::withoutXmlIllegal(text), cleaned);
    // hasXmlIllegal must be true exactly when cleaning changes the text.
    QCOMPARE(WrittenForms::hasXmlIllegal(text), text != cleaned);
}

// Runs the tests under a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(TestWrittenForms)
#include "tst_writtenforms.moc"
