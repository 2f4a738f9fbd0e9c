// The document text writer writes UTF-8 bytes directly. Its bytes must be
// exactly those of the plain way of writing the same calls: a QString built
// with texts cleaned by WrittenForms and escaped character by character,
// values formatted through QString, converted to UTF-8 at each hand-over.
// That plain writer is kept here as the reference, and awkward texts, names
// and values, and whole documents, go through both.
#include "core/WrittenForms.h"
#include "document/AnalysisDocument.h"
#include "document/DocumentSettings.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "storage/DocumentXml.h"
#include "storage/ElementRecords.h"
#include "storage/XmlSink.h"

#include "SampleAnalysis.h"

#include <QTest>

#include <functional>
#include <initializer_list>
#include <limits>

using namespace orlev;

namespace {

// The plain writer.
class ReferenceSink : public XmlSink {
public:
    // Ends a parent's still-open start tag first, then starts this one on a new line and leaves it
    // open for attributes. The name goes on `open_` so endElement can close it later.
    void startElement(const QString& name) override
    {
        closeStartTag();
        text_ += QLatin1String("\n<") + name;
        open_.append(name);
        startTagOpen_ = true;
    }
    // Appends to the start tag without checking that one is open, so callers call it only straight
    // after startElement or another attribute. The value is escaped as an attribute, with quotes,
    // line ends and tabs written as references.
    void attribute(const QString& name, const QString& value) override
    {
        text_ += QLatin1Char(' ') + name + QLatin1String("=\"") + escaped(value, true)
                 + QLatin1Char('"');
    }
    // If the start tag is still open, the element had no content and closes itself:
    // startElement("a") then endElement() gives "\n<a/>". Otherwise the end tag goes on its own
    // line.
    void endElement() override
    {
        const QString name = open_.takeLast();
        if (startTagOpen_) {
            text_ += QLatin1String("/>");
            startTagOpen_ = false;
            return;
        }
        text_ += QLatin1String("\n</") + name + QLatin1Char('>');
    }
    // Writes the whole element in one go, so it never touches `open_`. An empty text gives
    // `<tom/>` rather than an empty pair of tags, and text is escaped as content, keeping quotes,
    // line feeds and tabs as they are.
    void textElement(const QString& name, const QString& text) override
    {
        closeStartTag();
        text_ += QLatin1String("\n<") + name;
        if (text.isEmpty())
            text_ += QLatin1String("/>");
        else
            text_ += QLatin1Char('>') + escaped(text, false) + QLatin1String("</") + name
                     + QLatin1Char('>');
    }
    // Numbers go through QString::number and are then escaped like any other text, giving the
    // plain form that the direct writer must match.
    void intAttribute(const QString& name, qint64 value) override
    {
        attribute(name, QString::number(value));
    }
    void intElement(const QString& name, qint64 value) override
    {
        textElement(name, QString::number(value));
    }
    void boolElement(const QString& name, bool value) override
    {
        textElement(name, value ? QStringLiteral("True") : QStringLiteral("False"));
    }
    // Eight upper-case hex digits after `&h`, zero-padded: 0xA gives `&h0000000A` and 0x00FFFFFF
    // gives `&h00FFFFFF`. A quint32 never needs more than eight.
    void colourElement(const QString& name, quint32 value) override
    {
        textElement(name, QStringLiteral("&h")
                              + QString::number(value, 16).toUpper().rightJustified(8, QLatin1Char('0')));
    }
    // Hands over, as UTF-8, everything written since the last hand-over and empties the buffer, so
    // each piece holds only what followed the previous one. The first piece starts with the XML
    // declaration.
    QByteArray takeWritten()
    {
        const QByteArray written = text_.toUtf8();
        text_.clear();
        return written;
    }
    // Closes the elements still open, innermost first, so a script may leave its outer elements
    // open; these closing tags and a final newline make the last piece.
    QByteArray finish()
    {
        while (!open_.isEmpty())
            endElement();
        text_ += QLatin1Char('\n');
        return takeWritten();
    }

private:
    // Called before any child or text: `>` ends a start tag kept open for attributes, and nothing
    // is written when none is open.
    void closeStartTag()
    {
        if (startTagOpen_)
            text_ += QLatin1Char('>');
        startTagOpen_ = false;
    }
    // First drops the characters XML does not allow, then escapes unit by unit. `&`, `<`, `>` and
    // carriage return are always escaped, the last because an XML reader turns it into a line
    // feed. Quote, line feed and tab are escaped only in attributes: there a reader would
    // otherwise turn line feed and tab into spaces, and a quote would end the value. An apostrophe
    // stays as it is, since values are in double quotes.
    static QString escaped(const QString& text, bool inAttribute)
    {
        QString result;
        for (const QChar c : WrittenForms::withoutXmlIllegal(text)) {
            switch (c.unicode()) {
            case u'&': result += QLatin1String("&amp;"); break;
            case u'<': result += QLatin1String("&lt;"); break;
            case u'>': result += QLatin1String("&gt;"); break;
            case u'\r': result += QLatin1String("&#xd;"); break;
            case u'"': result += inAttribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
            case u'\n': result += inAttribute ? QLatin1String("&#xa;") : QLatin1String("\n"); break;
            case u'\t': result += inAttribute ? QLatin1String("&#x9;") : QLatin1String("\t"); break;
            default: result += c;
            }
        }
        return result;
    }

    // Starts with the declaration and no newline, because every element begins with its own "\n".
    QString text_ = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    QList<QString> open_;
    // True from startElement until the next content is written, while attributes may still be
    // added.
    bool startTagOpen_ = false;
};

// Writer calls, with hand-overs between them (`handOver` takes what was
// written so far and keeps it).
using Script = std::function<void(XmlSink& sink, const std::function<void()>& handOver)>;

// What each sink hands over while running `script`, the finished end last.
template <typename Sink>
QList<QByteArray> handedOver(const Script& script)
{
    // Uses a fresh sink per run. Every hand-over appends one piece and finish adds the last, so
    // the list shows where each writer's bytes were split.
    Sink sink;
    QList<QByteArray> pieces;
    script(sink, [&] { pieces.append(sink.takeWritten()); });
    pieces.append(sink.finish());
    return pieces;
}

// Runs the same script through the direct writer and the reference. Comparing the piece count and
// then each piece pins a difference to the hand-over where it appears, and any difference in where
// the bytes are split fails too.
void compareWriters(const Script& script)
{
    const QList<QByteArray> written = handedOver<TextSink>(script);
    const QList<QByteArray> expected = handedOver<ReferenceSink>(script);
    QCOMPARE(written.size(), expected.size());
    for (qsizetype i = 0; i < written.size(); ++i)
        QCOMPARE(written.at(i), expected.at(i));
}

// `text` wherever a text can stand: attribute values, texts, next to empty
// ones and to itself, in and out of nested elements, across hand-overs.
void writeEverywhere(XmlSink& sink, const std::function<void()>& handOver, const QString& text)
{
    // The first hand-over follows the closed record with its two kolumner children, and the second
    // holds only beskrivning; finish then closes root.
    sink.startElement(QStringLiteral("root"));
    sink.startElement(QStringLiteral("record"));
    sink.attribute(QStringLiteral("idnr"), text);
    sink.attribute(QStringLiteral("empty"), QString());
    sink.textElement(QStringLiteral("namn"), text);
    sink.textElement(QStringLiteral("tom"), QString());
    sink.startElement(QStringLiteral("kolumner"));
    // The text is doubled here and joined with `|` below, so it stands against itself and a
    // surrogate at one end meets one at the other.
    sink.attribute(QStringLiteral("a"), text + text);
    sink.endElement();
    sink.startElement(QStringLiteral("kolumner"));
    sink.textElement(QStringLiteral("kolumndata"), text + QLatin1Char('|') + text);
    sink.endElement();
    sink.endElement();
    handOver();
    sink.textElement(QStringLiteral("beskrivning"), text);
    handOver();
}

// Builds a text from raw UTF-16 units, so rows can hold lone surrogates, NUL and other units that
// no well-formed literal gives.
QString codeUnits(std::initializer_list<char16_t> units)
{
    QString text;
    for (const char16_t unit : units)
        text.append(QChar(unit));
    return text;
}

QString repeated(QChar c, qsizetype n)
{
    return QString(n, c);
}

// One character above U+FFFF, stored as a surrogate pair of two units.
const QString kPair = QString::fromUtf16(u"\U0001F600");

// A deterministic mix of everything the writer treats differently.
class AwkwardTexts {
public:
    // Each of `length` picks adds one unit from the alphabet, or kPair when the pick equals the
    // alphabet's size, or the run "plain text " for the pick after that. So the length counts
    // picks, not units. The alphabet holds markup, line ends, controls, the edges of one-, two-
    // and three-byte UTF-8, and both ends of each surrogate range.
    QString next(qsizetype length)
    {
        static const char16_t alphabet[] = {
            u'a', u'Z', u' ', u'&', u'<', u'>', u'"', u'\'', u'\r', u'\n', u'\t', 0x01, 0x1F, 0x7F,
            0x80, 0xE9, 0x7FF, 0x800, 0x6F22, 0xD7FF, 0xE000, 0xFFFD, 0xFFFE, 0xFFFF,
            0xD800, 0xDBFF, 0xDC00, 0xDFFF, u']', u'='};
        QString text;
        for (qsizetype i = 0; i < length; ++i) {
            const quint32 pick = below(std::size(alphabet) + 2);
            if (pick < std::size(alphabet))
                text.append(QChar(alphabet[pick]));
            else
                text.append(pick == std::size(alphabet) ? kPair : QStringLiteral("plain text "));
        }
        return text;
    }
    // One step of a linear congruential generator, wrapping modulo 2^32. The low 8 bits, which
    // repeat with short periods in such a generator, are dropped before `% n` gives 0 to n-1. The
    // fixed seed gives the same texts on every run.
    quint32 below(quint32 n)
    {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % n;
    }

private:
    quint32 state_ = 7;
};

} // namespace

class TestTextSink : public QObject {
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void mixedTexts();
    void names_data();
    void names();
    void values_data();
    void values();
    void wholeDocuments();
    void eventByEvent();
};

void TestTextSink::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain") << QStringLiteral("Pump stopped");
    QTest::newRow("markup") << QStringLiteral("a & b < c > d \" e ' f ]]> g");
    QTest::newRow("line ends and tab") << QStringLiteral("cr\rlf\ncrlf\r\ntab\tend");
    QTest::newRow("only markup") << QStringLiteral("&<>\"");
    QTest::newRow("controls") << codeUnits({0x00, u'a', 0x01, 0x0B, 0x0C, u'b', 0x1F, 0x7F});
    QTest::newRow("only illegal") << codeUnits({0x01, 0x02, 0xFFFE});
    QTest::newRow("U+FFFE U+FFFF beside legal neighbours")
        << codeUnits({0xD7FF, 0xE000, 0xFFFD, 0xFFFE, 0xFFFF, u'x'});
    QTest::newRow("two and three byte letters")
        << QString::fromUtf16(u"åäö ÅÄÖ é ß \u0080\u07FF\u0800 漢字");
    QTest::newRow("pairs") << QString::fromUtf16(u"\U00010000\U0001F600\U0001D11E\U0010FFFF");
    QTest::newRow("lone high at the end") << codeUnits({u'a', 0xD800});
    QTest::newRow("lone high at the start") << codeUnits({0xDBFF, u'a'});
    QTest::newRow("lone low at the start") << codeUnits({0xDC00, u'a'});
    QTest::newRow("lone low after a letter") << codeUnits({u'a', 0xDFFF, u'b'});
    QTest::newRow("high high low") << codeUnits({0xD800, 0xD83D, 0xDE00});
    QTest::newRow("high low low") << codeUnits({0xD83D, 0xDE00, 0xDE00});
    QTest::newRow("low then high") << codeUnits({0xDC00, 0xD800});
    QTest::newRow("surrogates around an illegal control") << codeUnits({0xD800, 0x01, 0xDC00});
    QTest::newRow("surrogates around markup") << codeUnits({0xD800, u'&', 0xDC00});
    // Runs of plain characters are copied several at a time: a character
    // that is not plain at every position of such a run, and runs that end
    // just before, at and after a run's length.
    for (const QString& odd : {QStringLiteral("&"), QStringLiteral("\r"), QStringLiteral("\x01"),
                               QStringLiteral("é"), kPair, codeUnits({0xD800})}) {
        // `at` units of x, then the odd text, then 17 - at units of y. That makes 18 units in all
        // (19 for kPair), with the odd text at each position from first to last.
        for (int at = 0; at <= 17; ++at) {
            QTest::addRow("%s at %d of 18", qPrintable(odd.toUtf8().toHex()), at)
                << repeated(u'x', at) + odd + repeated(u'y', 17 - at);
        }
    }
    // Lengths on both sides of 8, 16 and 32, where runs copied together can end.
    for (int length : {7, 8, 9, 15, 16, 17, 31, 33})
        QTest::addRow("%d plain", length) << repeated(u'p', length);
    // Long texts are written in pieces: a pair, a lone high surrogate and a
    // lone low one where two pieces meet.
    QTest::newRow("very long") << repeated(u'L', 100000);
    // With 4095 units before it, the pair's high unit is the 4096th and its low unit the 4097th,
    // so a 4096-unit piece would end between them. The next two rows put a lone high surrogate
    // last and a lone low one first in such a piece.
    QTest::newRow("long, pair across a piece end")
        << repeated(u'a', 4095) + kPair + repeated(u'b', 5000);
    QTest::newRow("long, lone high at a piece end")
        << repeated(u'a', 4095) + codeUnits({0xD800, u'b'}) + repeated(u'c', 5000);
    QTest::newRow("long, lone low at a piece start")
        << repeated(u'a', 4096) + codeUnits({0xDC00}) + repeated(u'c', 5000);
    QTest::newRow("long, markup throughout") << QStringLiteral("<&\"\r\n\t>").repeated(3000);
    QTest::newRow("long, pairs throughout") << (kPair + QLatin1Char('a')).repeated(7000);
}

void TestTextSink::texts()
{
    QFETCH(QString, text);
    compareWriters([&](XmlSink& sink, const std::function<void()>& handOver) {
        writeEverywhere(sink, handOver, text);
    });
}

void TestTextSink::mixedTexts()
{
    AwkwardTexts texts;
    for (int round = 0; round < 400; ++round) {
        // Every fiftieth round (49, 99, …) is long, at 4000 to 12999 picks; the rest are under 40.
        // `below` and `next` share one stream, so the lengths are part of the same fixed sequence.
        const qsizetype length = round % 50 == 49 ? 4000 + texts.below(9000) : texts.below(40);
        const QString text = texts.next(length);
        compareWriters([&](XmlSink& sink, const std::function<void()>& handOver) {
            writeEverywhere(sink, handOver, text);
        });
        // These rounds have no row names, so on the first failure the text is printed and the
        // remaining rounds are skipped.
        if (QTest::currentTestFailed()) {
            qWarning() << "text" << text;
            return;
        }
    }
}

// Names are written as they stand; setting keys, which can be any text, are
// element names too.
void TestTextSink::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << QStringLiteral("h");
    QTest::newRow("seven") << QStringLiteral("autopos");
    QTest::newRow("eight") << QStringLiteral("autohojd");
    QTest::newRow("long") << QStringLiteral("utskriftsInstallningarna");
    QTest::newRow("non-ASCII") << QStringLiteral("nyckelÅÄÖ");
    QTest::newRow("non-ASCII after eight") << QString::fromUtf16(u"abcdefghij漢字");
    QTest::newRow("a pair") << QString::fromUtf16(u"key\U0001F600");
    QTest::newRow("a lone surrogate") << (QStringLiteral("key") + QChar(0xD800));
    QTest::newRow("markup characters") << QStringLiteral("a&b\"c<d>\te");
}

// Makes every call that takes a name, and also uses the name as an attribute value and as a text.
// There it is escaped, while as a name it stands as given. Nested elements appear both empty,
// closing themselves, and with content.
void TestTextSink::names()
{
    QFETCH(QString, name);
    compareWriters([&](XmlSink& sink, const std::function<void()>& handOver) {
        sink.startElement(name);
        sink.attribute(name, name);
        sink.intAttribute(name, 3);
        sink.textElement(name, QStringLiteral("v"));
        sink.textElement(name, QString());
        sink.intElement(name, -5);
        sink.boolElement(name, true);
        sink.colourElement(name, 0x01000000);
        sink.startElement(name);
        sink.endElement();
        sink.startElement(name);
        sink.textElement(name, name);
        sink.endElement();
        handOver();
    });
}

void TestTextSink::values_data()
{
    using Int64 = std::numeric_limits<qint64>;
    using Int32 = std::numeric_limits<qint32>;
    QTest::addColumn<qint64>("integer");
    QTest::addColumn<quint32>("colour");
    QTest::newRow("zero") << qint64(0) << quint32(0);
    QTest::newRow("one") << qint64(1) << quint32(1);
    // The colour column varies on its own; values such as 0x00FFFFFF test the zero-padding, and
    // 0xFFFFFFFF the full eight digits.
    QTest::newRow("minus one") << qint64(-1) << quint32(0xFFFFFFFF);
    QTest::newRow("ten") << qint64(10) << quint32(0x0000000A);
    QTest::newRow("minus ten") << qint64(-10) << quint32(0x00FFFFFF);
    QTest::newRow("32-bit ends") << qint64(Int32::max()) << quint32(0x01000000);
    QTest::newRow("32-bit minimum") << qint64(Int32::min()) << quint32(0x80000000);
    QTest::newRow("64-bit maximum") << Int64::max() << quint32(0x7FFFFFFF);
    QTest::newRow("64-bit minimum") << Int64::min() << quint32(0xDEADBEEF);
    QTest::newRow("large") << qint64(1234567890123) << quint32(0xF0F0F0F0);
}

void TestTextSink::values()
{
    QFETCH(qint64, integer);
    QFETCH(quint32, colour);
    compareWriters([&](XmlSink& sink, const std::function<void()>& handOver) {
        sink.startElement(QStringLiteral("kolumner"));
        sink.intAttribute(QStringLiteral("count"), integer);
        sink.intElement(QStringLiteral("xpos"), integer);
        sink.colourElement(QStringLiteral("backcolor"), colour);
        // For negative odd integers `% 2` is -1, which is still non-zero: minus one writes autopos
        // False and autohojd True.
        sink.boolElement(QStringLiteral("autopos"), integer % 2 == 0);
        sink.boolElement(QStringLiteral("autohojd"), integer % 2 != 0);
        sink.endElement();
        handOver();
        sink.startElement(QStringLiteral("empty"));
        sink.intAttribute(QStringLiteral("count"), -integer - 1);
        sink.endElement();
    });
}

namespace {

// The sample analysis with awkward texts in every kind of field.
std::unique_ptr<AnalysisDocument> awkwardDocument()
{
    // One AwkwardTexts stream fills a setting, a new column name, each event's title, description
    // and first column value, and the factor of each top-level cause. It also adds to the end of
    // the first event's identifier.
    auto doc = std::make_unique<AnalysisDocument>();
    test::buildSampleAnalysis(*doc);
    AwkwardTexts texts;
    doc->DokumentParametrar.setText(SettingKey::utskriftsInstallning, texts.next(60));
    doc->HKolumnNamn.append(texts.next(12));
    for (const auto& event : doc->Handelserna) {
        event->namn = texts.next(30);
        event->beskrivning = texts.next(200);
        event->Kolumner.setValue(event->Kolumner.keyAt(0), texts.next(25));
        for (const auto& cause : event->Orsaker)
            cause->faktor = texts.next(20);
    }
    doc->Handelserna.front()->IDNRStr += texts.next(8);
    return doc;
}

} // namespace

// documentXmlText must equal the head followed by each event's records in order, with nothing
// between, both for the plain sample and for the awkward one.
void TestTextSink::wholeDocuments()
{
    for (const bool awkward : {false, true}) {
        std::unique_ptr<AnalysisDocument> doc;
        if (awkward) {
            doc = awkwardDocument();
        } else {
            doc = std::make_unique<AnalysisDocument>();
            test::buildSampleAnalysis(*doc);
        }
        ReferenceSink reference;
        writeDocumentHead(*doc, reference);
        for (const auto& event : doc->Handelserna)
            ElementRecords::writeEventRecords(*event, reference);
        QCOMPARE(documentXmlText(*doc), reference.finish());
    }
}

// Undo states are written one event at a time, each handed over on its own.
void TestTextSink::eventByEvent()
{
    // Hands over a piece after the head and after each event, matching undo states written one
    // event per hand-over.
    const std::unique_ptr<AnalysisDocument> doc = awkwardDocument();
    compareWriters([&](XmlSink& sink, const std::function<void()>& handOver) {
        writeDocumentHead(*doc, sink);
        handOver();
        for (const auto& event : doc->Handelserna) {
            ElementRecords::writeEventRecords(*event, sink);
            handOver();
        }
    });
}

QTEST_GUILESS_MAIN(TestTextSink)
#include "tst_textsink.moc"
