// Generated documents far larger than any analysis: reading stays linear in
// the size of the text and memory follows what the text holds. Hostile ones
// (a tag of hundreds of thousands of attributes, a text of megabytes) open
// in the window at once, or are refused as a broken text is.
#include "CommandWindow.h"
#include "core/TextMetrics.h"
#include "diagram/DisplaySettings.h"
#include "document/AnalysisDocument.h"
#include "model/Barriar.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "ModelBuilders.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentFiles.h"
#include "storage/DocumentXml.h"
#include "strings/DynStrings.h"
#include "TestSupport.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include <QProxyStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <algorithm>

using namespace orlev;

class TestLargeDocuments : public QObject {
    Q_OBJECT
private slots:
    void init();
    void manyKeysReadInOrder_data();
    void manyKeysReadInOrder();
    void eventsKeepOnlyTheirValues();
    void crowdedTagIsRefused_data();
    void crowdedTagIsRefused();
    void crowdedTagIsToldInTheUsersLanguage();
    void hugeTextOpensShowsAndSaves_data();
    void hugeTextOpensShowsAndSaves();

private:
    std::unique_ptr<ScriptedPlatform> platform_;
    QTemporaryDir folder_;
};

void TestLargeDocuments::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
}

void TestLargeDocuments::manyKeysReadInOrder_data()
{
    QTest::addColumn<bool>("settings"); // else one event's column pairs
    QTest::newRow("settings keys") << true;
    QTest::newRow("column pairs of one event") << false;
}

// 160,000 keys, each looked up when it is stored: with a search through the
// list per key this takes minutes, with the index a moment. Every key comes
// back once, in the file's order, with its value.
void TestLargeDocuments::manyKeysReadInOrder()
{
    QFETCH(bool, settings);
    const int keys = 160000;
    QString entries;
    entries.reserve(keys * 40);
    for (int i = 0; i < keys; ++i) {
        entries += settings ? QStringLiteral("<k%1>v%1</k%1>").arg(i)
                            : QStringLiteral("<kolumnnamn>k%1</kolumnnamn><kolumndata>v%1</kolumndata>")
                                  .arg(i);
    }
    // A key met again keeps its first place and takes the later value.
    entries += settings ? QStringLiteral("<k7>again</k7>")
                        : QStringLiteral("<kolumnnamn>k7</kolumnnamn><kolumndata>again</kolumndata>");
    const QString text =
        settings ? QStringLiteral("<root><preferences><DokumentParametrar count=\"%1\">%2"
                                  "</DokumentParametrar></preferences></root>")
                       .arg(keys).arg(entries)
                 : QStringLiteral("<root><handelse idnr=\"H1\"><kolumner count=\"%1\">%2</kolumner>"
                                  "</handelse></root>")
                       .arg(2 * keys + 2).arg(entries);
    AnalysisDocument doc;
    QCOMPARE(DokFromXML(doc, text), ReadOutcome::Read);
    QVERIFY(platform_->messages.isEmpty());
    if (settings) {
        const DocumentSettings& s = doc.DokumentParametrar;
        const int standard = int(DocumentSettings::standardKeys().size());
        QCOMPARE(s.count(), standard + keys);
        for (int i : {0, 1, 7, keys / 2, keys - 1}) {
            QCOMPARE(s.keyAt(standard + i), QStringLiteral("k%1").arg(i));
            QCOMPARE(s.text(QStringLiteral("k%1").arg(i)),
                     i == 7 ? QStringLiteral("again") : QStringLiteral("v%1").arg(i));
        }
    } else {
        const ColumnValues& columns = doc.Handelserna.at(0)->Kolumner;
        QCOMPARE(columns.count(), keys);
        for (int i : {0, 1, 7, keys / 2, keys - 1}) {
            QCOMPARE(columns.keyAt(i), QStringLiteral("k%1").arg(i));
            QCOMPARE(columns.indexOf(QStringLiteral("k%1").arg(i)), i);
            QCOMPARE(columns.value(QStringLiteral("k%1").arg(i)),
                     i == 7 ? QStringLiteral("again") : QStringLiteral("v%1").arg(i));
        }
        QCOMPARE(columns.indexOf(QStringLiteral("k%1").arg(keys)), -1);
    }
}

// 8,000 event columns and 2,000 events that each hold one value: every event
// keeps that one value after reading and after the display settings reach
// it, instead of an empty value for each of the 8,000 columns, and the
// document writes back byte for byte.
void TestLargeDocuments::eventsKeepOnlyTheirValues()
{
    const int columns = 8000;
    const int events = 2000;
    AnalysisDocument original;
    for (int c = 0; c < columns; ++c) {
        original.HKolumnNamn << QStringLiteral("column %1").arg(c);
        original.HKolumnAktiv << true;
        original.HKolumnRitas << (c % 2 == 0);
    }
    for (int e = 0; e < events; ++e) {
        auto event = std::make_unique<Handelse>(QStringLiteral("E%1").arg(e));
        event->Kolumner.setValue(original.HKolumnNamn.at(8 + e * 3 % (columns - 8)),
                                 QStringLiteral("value %1").arg(e));
        original.AddHandelse(std::move(event), -1);
    }
    original.RenumberAll();
    const QByteArray written = documentXmlText(original);

    AnalysisDocument doc;
    QCOMPARE(DokFromXML(doc, QString::fromUtf8(written)), ReadOutcome::Read);
    doc.RenumberAll();
    SetAllRitaPara(doc);
    QCOMPARE(int(doc.Handelserna.size()), events);
    for (const auto& event : doc.Handelserna)
        QCOMPARE(event->Kolumner.count(), 1);
    const Handelse& last = *doc.Handelserna.back();
    QCOMPARE(last.Kolumner.value(original.HKolumnNamn.at(8 + (events - 1) * 3 % (columns - 8))),
             QStringLiteral("value %1").arg(events - 1));
    QCOMPARE(documentXmlText(doc), written);
}

namespace {

// A document of one event with one cause, as the program writes it.
QString oneEventDocument()
{
    AnalysisDocument doc;
    auto event = std::make_unique<Handelse>(QStringLiteral("First event"));
    test::addCause(*event, QStringLiteral("A cause"));
    doc.AddHandelse(std::move(event), -1);
    doc.RenumberAll();
    return QString::fromUtf8(documentXmlText(doc));
}

// ` name0="v" name1="v" ...`, `count` of them.
QString attributes(const QString& name, int count, const QString& format = QStringLiteral(" %1%2=\"v\""))
{
    QString list;
    list.reserve(count * (name.size() + 12));
    for (int i = 0; i < count; ++i)
        list += format.arg(name).arg(i);
    return list;
}

// About `size` characters of words, with blanks and now and then a line end.
QString longText(qsizetype size)
{
    static const QString words[] = {QStringLiteral("pump"), QStringLiteral("valve"),
                                    QStringLiteral("stopped"), QStringLiteral("operator"),
                                    QStringLiteral("alarm"), QStringLiteral("night\n")};
    QString text;
    text.reserve(size + 16);
    for (int i = 0; text.size() < size; ++i) {
        text += words[(i * 7) % 6];
        text += QLatin1Char(' ');
    }
    return text;
}

// What the reader says of a tag with more attributes than 256.
QString crowdedTagMessage()
{
    return DynStrings::strErrorCrowdedTag1() + QStringLiteral("256") + DynStrings::strErrorCrowdedTag2();
}

// Translates the texts of the table of strings that it holds.
class SomeTexts : public QTranslator {
public:
    explicit SomeTexts(QHash<QByteArray, QString> texts) : texts_(std::move(texts)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* key, const char*, int) const override
    {
        return qstrcmp(context, "DynStrings") == 0 ? texts_.value(key) : QString();
    }

private:
    QHash<QByteArray, QString> texts_;
};

// The event table's style, recording the longest text a cell hands it to
// lay out, measure or draw.
class CellTextRecorder : public QProxyStyle {
public:
    qsizetype longest() const { return longest_; }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        record(element == CE_ItemViewItem, option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        record(type == CT_ItemViewItem, option);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

private:
    void record(bool cell, const QStyleOption* option) const
    {
        if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option); cell && item)
            longest_ = std::max(longest_, item->text.size());
    }

    mutable qsizetype longest_ = -1;
};

} // namespace

void TestLargeDocuments::crowdedTagIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("events"); // complete records before the tag, kept
    QTest::addColumn<int>("line");   // where the tag begins
    const QString document = oneEventDocument();
    const QString root = QStringLiteral("<root>");
    QVERIFY(document.contains(root));
    const QString cause = QStringLiteral("<orsak ");
    QVERIFY(document.contains(cause));
    const auto lineOf = [&](const QString& tag) {
        return int(document.left(document.indexOf(tag)).count(QLatin1Char('\n'))) + 1;
    };
    // The root with `count` attributes; the cause with `added` besides its own one;
    // the root with `count` defaults that a document type declares.
    const auto onRoot = [&](int count) {
        return QString(document).replace(root, QStringLiteral("<root") + attributes(QStringLiteral("a"), count) + QLatin1Char('>'));
    };
    const auto onCause = [&](int added) {
        return QString(document).replace(cause, QStringLiteral("<orsak") + attributes(QStringLiteral("b"), added) + QLatin1Char(' '));
    };
    const auto asDefaults = [&](int count) {
        return QString(document).replace(root, QStringLiteral("<!DOCTYPE root [<!ATTLIST root")
                                                   + attributes(QStringLiteral("d"), count, QStringLiteral(" %1%2 CDATA \"v\""))
                                                   + QStringLiteral(">]>") + root);
    };
    // Each attribute checked against every earlier one, as a general XML
    // reader does, these take minutes.
    QTest::newRow("root start tag, 400,000 attributes") << onRoot(400000) << 0 << lineOf(root);
    QTest::newRow("cause after a complete event, 300,000 attributes") << onCause(300000) << 1 << lineOf(cause);
    QTest::newRow("root with 300,000 defaults of a document type") << asDefaults(300000) << 0 << lineOf(root);
    // The bound itself: one attribute more than 256 is refused.
    QTest::newRow("root start tag, 257 attributes") << onRoot(257) << 0 << lineOf(root);
    QTest::newRow("cause after a complete event, 257 attributes") << onCause(256) << 1 << lineOf(cause);
    QTest::newRow("root with 257 defaults of a document type") << asDefaults(257) << 0 << lineOf(root);
    QTest::newRow("256 attributes and a mark in a value, read")
        << QString(document).replace(root, QStringLiteral("<root") + attributes(QStringLiteral("a"), 255)
                                               + QStringLiteral(" z=\"=>=\">"))
        << -1 << 0;
    QTest::newRow("cause of 256 attributes, read") << onCause(255) << -1 << 0;
    QTest::newRow("root with 256 defaults of a document type, read") << asDefaults(256) << -1 << 0;
}

// Opened in the window, a document whose tag gives its element more
// attributes than any document holds is read up to that tag, as a text
// broken there: the reader's usual messages, what came before it kept, the
// file not taken as the document's file and left as it was.
void TestLargeDocuments::crowdedTagIsRefused()
{
    QFETCH(QString, text);
    QFETCH(int, events);
    QFETCH(int, line);
    const QString path = folder_.filePath(QStringLiteral("crowded.quoh"));
    const QByteArray bytes = text.toUtf8();
    QVERIFY(test::writeFileBytes(path, bytes));
    text.clear();
    HandelseFonster window;
    const OpenOutcome outcome = window.ReadFile(path);
    AnalysisDocument& doc = window.document();
    if (events < 0) {
        // Within the bound: read as any document.
        QCOMPARE(outcome, OpenOutcome::Opened);
        QVERIFY(platform_->messages.isEmpty());
        QCOMPARE(int(doc.Handelserna.size()), 1);
        QCOMPARE(int(doc.Handelserna.at(0)->Orsaker.size()), 1);
        return;
    }
    QCOMPARE(outcome, events > 0 ? OpenOutcome::Salvaged : OpenOutcome::Unreadable);
    QVERIFY(platform_->messages.size() >= 2);
    QVERIFY(platform_->messages.at(0).endsWith(DynStrings::strErrorFix()));
    // Told what is wrong, at the crowded tag's line.
    QVERIFY2(platform_->messages.at(0).startsWith(crowdedTagMessage() + QStringLiteral(" (line %1,").arg(line)),
             qPrintable(platform_->messages.at(0)));
    if (events > 0)
        QVERIFY(platform_->messages.last().contains(DynStrings::strErrorSalvage1()));
    QCOMPARE(int(doc.Handelserna.size()), events);
    if (events > 0)
        QVERIFY(doc.Handelserna.at(0)->Orsaker.empty()); // the crowded cause is left out
    QVERIFY(doc.dokumentfil.isEmpty());
    QCOMPARE(test::fileBytes(path), bytes);
}

// The message about a crowded tag comes from the table of strings, so a
// translation changes it as it changes every other message.
void TestLargeDocuments::crowdedTagIsToldInTheUsersLanguage()
{
    SomeTexts swedish({{"DynStrings.strErrorCrowdedTag1", QStringLiteral("Fler än ")},
                       {"DynStrings.strErrorCrowdedTag2", QStringLiteral(" attribut i en tagg")}});
    QVERIFY(QCoreApplication::installTranslator(&swedish));
    const QString path = folder_.filePath(QStringLiteral("crowded.quoh"));
    QVERIFY(test::writeFileBytes(path, QString(oneEventDocument())
                                           .replace(QStringLiteral("<root>"),
                                                    QStringLiteral("<root") + attributes(QStringLiteral("a"), 257) + QLatin1Char('>'))
                                           .toUtf8()));
    HandelseFonster window;
    QCOMPARE(window.ReadFile(path), OpenOutcome::Unreadable);
    QCoreApplication::removeTranslator(&swedish);
    QVERIFY(!platform_->messages.isEmpty());
    QVERIFY2(platform_->messages.at(0).startsWith(QStringLiteral("Fler än 256 attribut i en tagg (line ")),
             qPrintable(platform_->messages.at(0)));
}

void TestLargeDocuments::hugeTextOpensShowsAndSaves_data()
{
    QTest::addColumn<int>("characters");
    QTest::newRow("four million characters in each place") << 4'000'000;
}

// A text of millions of characters in each place of a document that shows
// one (an event's title, description and column, a cause's title, a
// barrier's title, whose width is measured): opened in the window, shown in
// the picture and the table, its rows selected in turn (each repaints them)
// and saved with Save As. Measuring and drawing take only what a box or a
// cell can show: all the boxes' sizing and every repaint together shape
// fewer characters than half of one text holds, and no cell hands the
// table's style more than a small part of its text. The saved file holds
// every text.
void TestLargeDocuments::hugeTextOpensShowsAndSaves()
{
    QFETCH(int, characters);
    const QString description = longText(characters);
    const QString title = QString(description).remove(QLatin1Char('\n')); // a title is one line
    AnalysisDocument original;
    auto event = std::make_unique<Handelse>(QStringLiteral("Event"));
    Orsak& cause = test::addCause(*event, QStringLiteral("Cause"));
    event->namn = title;
    event->beskrivning = description;
    event->Kolumner.setValue(original.HKolumnNamn.at(1), description);
    cause.namn = title;
    test::addBarrier(*event, title);
    original.AddHandelse(std::move(event), -1);
    original.RenumberAll();
    for (const QString& shown : {SettingKey::visaOrsaker, SettingKey::visaBarriarer})
        original.DokumentParametrar.setBool(shown, true);
    for (qsizetype i = 0; i < original.HKolumnRitas.size(); ++i)
        original.HKolumnRitas[i] = true;
    const QString path = folder_.filePath(QStringLiteral("long.quoh"));
    QVERIFY(test::writeFileBytes(path, documentXmlText(original)));

    CellTextRecorder cellStyle; // outlives the table that uses it
    HandelseFonster window;
    window.resize(1200, 900);
    window.show();
    chpListbox& table = *window.huvudtabellen();
    table.setStyle(&cellStyle);
    const qint64 shapedBefore = TextMetrics::charactersShapedForTesting();
    QCOMPARE(window.ReadFile(path), OpenOutcome::Opened);
    QVERIFY(platform_->messages.isEmpty());
    window.grab();
    QVERIFY(test::triggerCommand(window, "ViewHelSkarm"));
    window.grab();
    QVERIFY(table.rowCount() >= 2);
    for (int row : {0, 1, 0, 1, 0, 1, 0, 1}) {
        table.setSelectedRow(row);
        window.grab();
    }
    const qint64 shaped = TextMetrics::charactersShapedForTesting() - shapedBefore;
    QVERIFY2(shaped > 0 && shaped < characters / 2, qPrintable(QString::number(shaped)));
    QVERIFY2(cellStyle.longest() > 0 && cellStyle.longest() < characters / 1000,
             qPrintable(QString::number(cellStyle.longest())));
    const QString saved = folder_.filePath(QStringLiteral("long-saved.quoh"));
    platform_->queueSaveFile(saved);
    QVERIFY(test::triggerCommand(window, "FileSaveAs"));
    QVERIFY(platform_->messages.isEmpty());

    AnalysisDocument again;
    QCOMPARE(DokFromXML(again, QString::fromUtf8(test::fileBytes(saved))), ReadOutcome::Read);
    const Handelse& read = *again.Handelserna.at(0);
    QVERIFY(read.namn == title);
    QVERIFY(read.beskrivning == description);
    QVERIFY(read.Kolumner.value(again.HKolumnNamn.at(1)) == description);
    QVERIFY(read.Orsaker.at(0)->namn == title);
    QVERIFY(read.Barriaren && read.Barriaren->namn == title);
}

QTEST_MAIN(TestLargeDocuments)
#include "tst_largedocuments.moc"
