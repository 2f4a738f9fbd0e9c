// The document reader. It reads a whole document text into a staging area
// first and hands it to the document only when the text parsed, or, for a
// text that breaks off half-way, the complete records read before the break:
// a record joins the staging area only once its end tag was read, so nothing
// half-read is handed over. Damage that the format tolerates is told in the
// order it is first met, once per kind, and reading goes on.

#include "core/ProgramVersion.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "platform/Platform.h"
#include "storage/CrowdedTags.h"
#include "storage/DocumentXml.h"
#include "storage/RecordFields.h"
#include "core/WrittenForms.h"
#include "core/ValueRanges.h"
#include "strings/DynStrings.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>
#include <new>
#include <optional>

namespace orlev {

using namespace RecordFields;

namespace {

// The deepest level of sub-causes a document keeps, far beyond any analysis.
// Every level lengthens the identifiers of the causes below it (H1-O1.1.1...),
// so a file holding one long chain of causes would need memory by the square
// of its length once renumbered, and every walk through the tree would
// recurse as deep as the chain.
constexpr int kMaxCauseLevels = 100;

// Field names a record may hold, and which kinds read each.
enum class Field {
    Namn, Beskrivning, Typ, Xpos, Ypos, Maxvidd, Autopos, Autohojd, Fastvidd, Fontsize,
    Rutfont, H, W, Linesize, Backcolor, Framecolor, Textcolor, Kolumner, Rad, Faktor,
    ParentID, TextensYtaH, TextensYtaW, TextensYtaX, TextensYtaY, Forvantatutfall,
    Verkligtutfall, Xpos2, Ypos2, H2, W2, Namn2, Beskrivning2, Rutfont2, Fontsize2,
    Linesize2, Backcolor2, Framecolor2, Textcolor2, Hornrundning
};

// The field of a name, found without making a text of the name: every
// element of a document passes through here.
std::optional<Field> fieldNamed(QStringView name)
{
    using Names = std::unordered_map<std::u16string_view, Field>;
    static const Names names = [] {
        const std::pair<const QString*, Field> list[] = {
        {&namnTag, Field::Namn}, {&beskrivningTag, Field::Beskrivning}, {&typTag, Field::Typ},
        {&xposTag, Field::Xpos}, {&yposTag, Field::Ypos}, {&maxviddTag, Field::Maxvidd},
        {&autoposTag, Field::Autopos}, {&autohojdTag, Field::Autohojd},
        {&fastviddTag, Field::Fastvidd}, {&statiskstorlekTag, Field::Fastvidd},
        {&fontsizeTag, Field::Fontsize}, {&rutfontTag, Field::Rutfont}, {&hTag, Field::H},
        {&wTag, Field::W}, {&linesizeTag, Field::Linesize}, {&backcolorTag, Field::Backcolor},
        {&framecolorTag, Field::Framecolor}, {&textcolorTag, Field::Textcolor},
        {&kolumnerTag, Field::Kolumner}, {&radTag, Field::Rad}, {&faktorTag, Field::Faktor},
        {&parentIDTag, Field::ParentID}, {&textensYtaHTag, Field::TextensYtaH},
        {&textensYtaWTag, Field::TextensYtaW}, {&textensYtaXTag, Field::TextensYtaX},
        {&textensYtaYTag, Field::TextensYtaY}, {&forvantatutfallTag, Field::Forvantatutfall},
        {&verkligtutfallTag, Field::Verkligtutfall}, {&xpos2Tag, Field::Xpos2},
        {&ypos2Tag, Field::Ypos2}, {&h2Tag, Field::H2}, {&w2Tag, Field::W2},
        {&namn2Tag, Field::Namn2}, {&beskrivning2Tag, Field::Beskrivning2},
        {&rutfont2Tag, Field::Rutfont2}, {&fontsize2Tag, Field::Fontsize2},
        {&linesize2Tag, Field::Linesize2}, {&backcolor2Tag, Field::Backcolor2},
        {&framecolor2Tag, Field::Framecolor2}, {&textcolor2Tag, Field::Textcolor2},
        {&hornrundningTag, Field::Hornrundning},
        };
        Names map;
        // The tags are constants that live as long as the program: the
        // keys may view their characters.
        for (const auto& [tag, field] : list)
            map.emplace(std::u16string_view(reinterpret_cast<const char16_t*>(tag->constData()),
                                           static_cast<size_t>(tag->size())),
                        field);
        return map;
    }();
    const auto found = names.find(
        std::u16string_view(reinterpret_cast<const char16_t*>(name.data()), static_cast<size_t>(name.size())));
    if (found == names.end())
        return std::nullopt;
    return found->second;
}

void setInt(int& target, const QString& text)
{
    if (const std::optional<int> value = WrittenForms::toInt(text))
        target = *value;
}

// A number of the geometry, kept within its range as it enters the document.
void setInt(int& target, const QString& text, ValueRanges::Range range)
{
    if (const std::optional<int> value = WrittenForms::toInt(text))
        target = ValueRanges::clamp(*value, range);
}

void setBool(bool& target, const QString& text)
{
    if (const std::optional<bool> value = WrittenForms::toBool(text))
        target = *value;
}

void setColour(quint32& target, const QString& text)
{
    if (const std::optional<quint32> value = WrittenForms::toColour(text))
        target = *value;
}

// The fields of one box's appearance: an element's own box reads the
// common ones, a deviation's second box those ending in 2.
struct AppearanceFields {
    Field fontsize, rutfont, linesize, backcolor, framecolor, textcolor;
};
constexpr AppearanceFields kOwnBoxFields{Field::Fontsize,  Field::Rutfont,    Field::Linesize,
                                         Field::Backcolor, Field::Framecolor, Field::Textcolor};
constexpr AppearanceFields kSecondBoxFields{Field::Fontsize2,  Field::Rutfont2,    Field::Linesize2,
                                            Field::Backcolor2, Field::Framecolor2, Field::Textcolor2};

// Reads `field` into `look` when it is one of `fields`; false otherwise.
bool applyAppearanceField(BoxAppearance& look, const AppearanceFields& fields, Field field,
                          const QString& text)
{
    using namespace ValueRanges;
    if (field == fields.fontsize)
        setInt(look.fontSize, text, kFontSize);
    else if (field == fields.rutfont)
        look.rutFont = text;
    else if (field == fields.linesize)
        setInt(look.lineSize, text, kLineWidth);
    else if (field == fields.backcolor)
        setColour(look.backColor, text);
    else if (field == fields.framecolor)
        setColour(look.frameColor, text);
    else if (field == fields.textcolor)
        setColour(look.textColor, text);
    else
        return false;
    return true;
}

// Fields every kind reads. Returns false for a field this part does not know.
bool applyCommonField(QUORObjekt& e, Field field, const QString& text)
{
    if (applyAppearanceField(e.appearance(), kOwnBoxFields, field, text))
        return true;
    using namespace ValueRanges;
    switch (field) {
    case Field::Namn: e.namn = text; return true;
    case Field::Beskrivning: e.beskrivning = text; return true;
    case Field::Typ: setInt(e.typ, text); return true;
    case Field::Xpos: setInt(e.Xpos, text, kPosition); return true;
    case Field::Ypos: setInt(e.Ypos, text, kPosition); return true;
    case Field::Maxvidd: setInt(e.minMaxVidd, text, kSize); return true;
    case Field::Autopos: setBool(e.automatiskPlacering, text); return true;
    case Field::Autohojd: setBool(e.autoHojd, text); return true;
    case Field::Fastvidd: setBool(e.fastVidd, text); return true;
    case Field::H: setInt(e.h, text, kSize); return true;
    case Field::W: setInt(e.w, text, kSize); return true;
    default: return false;
    }
}

void applyBarrierField(Barriar& b, Field field, const QString& text)
{
    using namespace ValueRanges;
    switch (field) {
    case Field::TextensYtaH: setInt(b.textensYtaH, text, kSize); break;
    case Field::TextensYtaW: setInt(b.textensYtaW, text, kSize); break;
    case Field::TextensYtaX: setInt(b.textensYtaX, text, kPosition); break;
    case Field::TextensYtaY: setInt(b.textensYtaY, text, kPosition); break;
    default: break;
    }
}

void applyDeviationField(Avvikelse& a, Field field, const QString& text)
{
    using namespace ValueRanges;
    if (applyAppearanceField(a.boxAppearance(Avvikelse::kExpectedOutcomeBox), kSecondBoxFields,
                             field, text))
        return;
    switch (field) {
    case Field::Forvantatutfall: a.forvantatUtfall = text; break;
    case Field::Verkligtutfall: a.verkligtUtfall = text; break;
    case Field::Xpos2: setInt(a.Xpos2, text, kPosition); break;
    case Field::Ypos2: setInt(a.Ypos2, text, kPosition); break;
    case Field::H2: setInt(a.h2, text, kSize); break;
    case Field::W2: setInt(a.w2, text, kSize); break;
    case Field::Namn2: a.namn2 = text; break;
    case Field::Beskrivning2: a.beskrivning2 = text; break;
    default: break;
    }
}

// The messages of one reading, one per kind of problem in the order each
// kind was first met, each with the number of places it occurred. A file
// with a thousand faults of one kind gives one message, not a thousand.
class ReadMessages {
public:
    bool isEmpty() const { return kinds_.isEmpty(); }
    qsizetype size() const { return kinds_.size(); }
    void append(const QString& text) { insert(kinds_.size(), text); }
    // Counts `text` once more; a new kind goes in at `position`.
    void insert(qsizetype position, const QString& text)
    {
        for (Kind& kind : kinds_) {
            if (kind.text == text) {
                ++kind.places;
                return;
            }
        }
        kinds_.insert(std::min(position, kinds_.size()), Kind{text, 1});
    }
    // The texts shown: a kind met in several places says in how many.
    QStringList texts() const
    {
        QStringList result;
        for (const Kind& kind : kinds_) {
            result.append(kind.places == 1
                              ? kind.text
                              : kind.text + DynStrings::strErrorPlaces1()
                                    + QString::number(kind.places) + DynStrings::strErrorPlaces2());
        }
        return result;
    }

private:
    struct Kind {
        QString text;
        qint64 places;
    };
    QList<Kind> kinds_;
};

// Everything one reading produces before it is handed to the document.
struct Staging {
    std::vector<std::unique_ptr<Handelse>> events;
    DocumentSettings settings;
    QStringList HKolumnNamn;
    QList<bool> HKolumnAktiv;
    QList<bool> HKolumnRitas;
    QList<bool> AKolumnRitas;
    QList<bool> BKolumnRitas;
    QList<bool> OKolumnRitas;
    QList<bool> TKolumnRitas;
    ReadMessages messages;
    bool foreignProduct = false;
    bool notADocument = false; // its root is not a document's root
    bool recognised = false;   // document information, preferences or a record was met

    // What was read is this program's document: something of one was met,
    // under a document's root, and not another product's.
    bool isOwnDocument() const { return recognised && !notADocument && !foreignProduct; }

    explicit Staging(const AnalysisDocument& doc) : Staging(doc.head()) {}
    explicit Staging(const AnalysisDocument::Head& head)
        : settings(head.settings), HKolumnNamn(head.eventColumnNames),
          HKolumnAktiv(head.eventColumnsShown), HKolumnRitas(head.eventColumnsDrawn),
          AKolumnRitas(head.deviationFieldsDrawn), BKolumnRitas(head.barrierFieldsDrawn),
          OKolumnRitas(head.causeFieldsDrawn), TKolumnRitas(head.textBoxFieldsDrawn)
    {
    }

    // The three event-column lists stand for one list of columns: a file
    // whose lists disagree in length gets the short ones lengthened the way
    // the reader lengthens any list, so no user of them reads past an end.
    void evenEventColumns()
    {
        const qsizetype n = std::max({HKolumnNamn.size(), HKolumnAktiv.size(), HKolumnRitas.size()});
        while (HKolumnNamn.size() < n)
            HKolumnNamn.append(QString());
        while (HKolumnAktiv.size() < n)
            HKolumnAktiv.append(false);
        while (HKolumnRitas.size() < n)
            HKolumnRitas.append(false);
    }

    // The settings and columns read, their event columns evened out.
    AnalysisDocument::Head head()
    {
        evenEventColumns();
        return {settings,     HKolumnNamn,  HKolumnAktiv, HKolumnRitas,
                AKolumnRitas, BKolumnRitas, OKolumnRitas, TKolumnRitas};
    }

    void commitTo(AnalysisDocument& doc)
    {
        const AnalysisDocument::Head read = head();
        doc.clearEvents();
        doc.Handelserna = std::move(events);
        doc.setHead(read);
    }
};

// One pass over a document text. The text is tokenised once; the
// structure is followed by depth: 1 the root, 2 records and blocks, 3 record
// fields and preference blocks, 4 column pairs and block entries.
class TextReader {
public:
    TextReader(const QString& text, Staging& staging)
        : xml_(text), s_(staging), source_(text), crowdedTag_(firstCrowdedTag(text))
    {
    }

    // True when the whole text parsed; otherwise errorMessage/errorCode say why.
    bool run();

    QString errorMessage;
    int errorCode = 0;
    qint64 errorLine = 0;

private:
    enum class Block { None, Record, Preferences, Other };
    enum class Kind { Skip, Event, Cause, Barrier, Deviation, TextBox };
    enum class PrefBlock { None, Settings, Array };

    bool atCrowdedTag() const;
    void startElement();
    void endElement();
    void startRootChild(QStringView name);
    void readDocumentInformation();
    void startRecord(Kind kind);
    void finishRecord();
    void applyField(QStringView name, const QString& text);
    void startPreferenceBlock(QStringView name);
    void applyPreferenceEntry(QStringView name, bool hasText, const QString& text);
    void checkCount(int expected, const QString& holder);
    void attachCause();

    // Collects the text of the element now started: its first child node
    // when that is text, which ends where a child element begins.
    void beginText()
    {
        // Emptied, not released: most values are numbers that are read and
        // dropped, so one buffer serves them all.
        text_.truncate(0);
        collecting_ = true;
        textDepth_ = depth_;
    }

    QXmlStreamReader xml_;
    Staging& s_;
    // Where a tag with more attributes than any document gives begins:
    // reading stops before it, as at a break in the text.
    QString source_;
    std::optional<qsizetype> crowdedTag_;
    int depth_ = 0;
    bool stopped_ = false;    // a sibling-product document: read nothing further
    bool reportUnknown_ = true;

    Block block_ = Block::None;
    bool collecting_ = false;
    int textDepth_ = -1; // depth of the element whose text text_ holds
    QString text_;

    // Record being read: it is held here until its end tag and belongs to
    // nothing before, so a text that breaks off inside it leaves it out.
    Kind kind_ = Kind::Skip;
    QUORObjekt* element_ = nullptr;
    std::unique_ptr<QUORObjekt> pending_;
    std::unique_ptr<Orsak> pendingCause_;
    QString parentId_;
    Handelse* currentEvent_ = nullptr;
    QUORObjekt* attachPoint_ = nullptr;
    bool inColumns_ = false;
    int columnChild_ = 0;
    QString columnName_;

    // Count checks: where the message goes among those already met.
    qsizetype countMessageAt_ = 0;
    std::optional<int> declaredCount_;

    // Preference block being read.
    PrefBlock prefBlock_ = PrefBlock::None;
    QString arrayName_;
    int entryIndex_ = 0;
};

bool TextReader::run()
{
    while (!xml_.atEnd()) {
        if (atCrowdedTag()) {
            xml_.raiseError(DynStrings::strErrorCrowdedTag1() + QString::number(kMostAttributesOfATag)
                            + DynStrings::strErrorCrowdedTag2());
            break;
        }
        switch (xml_.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth_;
            collecting_ = false; // a child element ends the text
            if (depth_ == 1 && xml_.qualifiedName() != rootTag) {
                s_.notADocument = true; // another kind of XML file: read nothing of it
                return true;
            }
            if (!stopped_)
                startElement();
            break;
        case QXmlStreamReader::EndElement:
            if (!stopped_)
                endElement();
            collecting_ = false;
            if (depth_ <= textDepth_)
                textDepth_ = -1;
            --depth_;
            break;
        case QXmlStreamReader::Characters:
            if (collecting_)
                text_ += xml_.text();
            break;
        default:
            break;
        }
    }
    if (xml_.hasError()) {
        qint64 line = xml_.lineNumber();
        qint64 column = xml_.columnNumber();
        if (xml_.error() == QXmlStreamReader::CustomError && crowdedTag_) {
            // Where the crowded tag begins, which no token has reached.
            const QStringView before = QStringView(source_).left(*crowdedTag_);
            line = before.count(QLatin1Char('\n')) + 1;
            column = before.size() - before.lastIndexOf(QLatin1Char('\n'));
        }
        errorMessage = QStringLiteral("%1 (line %2, column %3)")
                           .arg(xml_.errorString())
                           .arg(line)
                           .arg(column);
        errorCode = static_cast<int>(xml_.error());
        errorLine = line;
        return false;
    }
    if (!s_.recognised)
        s_.notADocument = true; // a root holding nothing a document holds
    return true;
}

// True when the next token would be the crowded tag: the text up to it
// is read, or only blanks are left before it (which need no token of their
// own).
bool TextReader::atCrowdedTag() const
{
    if (!crowdedTag_)
        return false;
    for (qsizetype i = xml_.characterOffset(); i < *crowdedTag_; ++i) {
        if (!source_.at(i).isSpace())
            return false;
    }
    return true;
}

void TextReader::startElement()
{
    const QStringView name = xml_.qualifiedName();
    if (depth_ == 2) {
        startRootChild(name);
    } else if (depth_ == 3 && block_ == Block::Record) {
        if (name == kolumnerTag && kind_ == Kind::Event) {
            inColumns_ = true;
            columnChild_ = 0;
            countMessageAt_ = s_.messages.size();
            declaredCount_ = WrittenForms::toInt(xml_.attributes().value(countAttribute).toString());
        } else {
            beginText();
        }
    } else if (depth_ == 3 && block_ == Block::Preferences) {
        startPreferenceBlock(name);
    } else if (depth_ == 4 && ((block_ == Block::Record && inColumns_)
                               || (block_ == Block::Preferences && prefBlock_ != PrefBlock::None))) {
        beginText();
    }
}

void TextReader::endElement()
{
    const QStringView name = xml_.qualifiedName();
    const bool hasText = textDepth_ == depth_ && !text_.isEmpty();
    const QString text = hasText ? WrittenForms::withoutXmlIllegal(text_) : QString();
    if (depth_ == 2) {
        if (block_ == Block::Record)
            finishRecord();
        block_ = Block::None;
    } else if (depth_ == 3 && block_ == Block::Record) {
        if (inColumns_ && name == kolumnerTag) {
            inColumns_ = false;
            checkCount(columnChild_, handelseRecord);
        } else if (hasText) {
            applyField(name, text);
        }
    } else if (depth_ == 3 && block_ == Block::Preferences) {
        if (prefBlock_ != PrefBlock::None)
            checkCount(entryIndex_ - 1, preferencesTag);
        prefBlock_ = PrefBlock::None;
    } else if (depth_ == 4 && block_ == Block::Record && inColumns_) {
        if (columnChild_ % 2 == 0) {
            columnName_ = text;
        } else if (!columnName_.isEmpty() && element_) {
            // An empty value is a value the event holds, kept for writing back.
            static_cast<Handelse*>(element_)->Kolumner.setValue(columnName_, text);
        }
        ++columnChild_;
    } else if (depth_ == 4 && block_ == Block::Preferences && prefBlock_ != PrefBlock::None) {
        applyPreferenceEntry(name, hasText, text);
        ++entryIndex_;
    }
}

void TextReader::startRootChild(QStringView name)
{
    static const std::pair<const QString*, Kind> records[] = {
        {&handelseRecord, Kind::Event}, {&orsakRecord, Kind::Cause},
        {&barriarRecord, Kind::Barrier}, {&avvikelseRecord, Kind::Deviation},
        {&fritextRecord, Kind::TextBox}};
    for (const auto& [recordName, kind] : records) {
        if (name == *recordName) {
            s_.recognised = true;
            block_ = Block::Record;
            startRecord(kind);
            return;
        }
    }
    if (name == preferencesTag) {
        s_.recognised = true;
        block_ = Block::Preferences;
    } else if (name == dokumentinformationTag) {
        s_.recognised = true;
        block_ = Block::Other;
        readDocumentInformation();
    } else {
        block_ = Block::Other;
        if (reportUnknown_) {
            s_.messages.append(QStringLiteral("node ") + name.toString());
            reportUnknown_ = false;
        }
    }
}

void TextReader::readDocumentInformation()
{
    const QXmlStreamAttributes attributes = xml_.attributes();
    if (attributes.value(creatorAttribute) == foreignCreatorValue) {
        s_.messages.append(DynStrings::strErrorZERAD());
        s_.foreignProduct = true;
        stopped_ = true;
        return;
    }
    const QString version = attributes.value(versionAttribute).toString();
    if (version != ProgrammetsVersion())
        s_.messages.append(DynStrings::strErrorVersion() + version + QStringLiteral(")"));
}

void TextReader::startRecord(Kind kind)
{
    kind_ = kind;
    element_ = nullptr;
    parentId_.clear();
    inColumns_ = false;
    // Attachments before the first event have nothing to belong to.
    if (kind != Kind::Event && !currentEvent_)
        kind_ = Kind::Skip;

    const QString idnr = WrittenForms::withoutXmlIllegal(
        xml_.attributes().value(idnrAttribute).toString());
    // An event starts with no column values: it keeps only the pairs its
    // record holds, whatever the number of the document's columns.
    switch (kind_) {
    case Kind::Skip:
        return;
    case Kind::Event:
        pending_ = std::make_unique<Handelse>(QString(), nullptr);
        break;
    case Kind::Cause:
        pendingCause_ = std::make_unique<Orsak>(QString(), nullptr);
        element_ = pendingCause_.get();
        break;
    case Kind::Barrier:
        pending_ = std::make_unique<Barriar>(QString(), currentEvent_);
        break;
    case Kind::Deviation:
        pending_ = std::make_unique<Avvikelse>(QString(), currentEvent_);
        break;
    case Kind::TextBox:
        pending_ = std::make_unique<Fritext>(QString(), currentEvent_);
        break;
    }
    if (pending_)
        element_ = pending_.get();
    element_->IDNRStr = idnr;
}

void TextReader::applyField(QStringView name, const QString& text)
{
    if (!element_)
        return;
    const std::optional<Field> found = fieldNamed(name);
    if (!found)
        return;
    const Field field = *found;
    if (applyCommonField(*element_, field, text))
        return;
    switch (kind_) {
    case Kind::Event:
        if (field == Field::Rad)
            setInt(static_cast<Handelse*>(element_)->rad, text);
        break;
    case Kind::Cause:
        if (field == Field::Faktor)
            pendingCause_->faktor = text;
        else if (field == Field::Hornrundning)
            setInt(pendingCause_->hornRundning, text, ValueRanges::kCorner);
        else if (field == Field::ParentID)
            parentId_ = text;
        break;
    case Kind::Barrier:
        applyBarrierField(*static_cast<Barriar*>(element_), field, text);
        break;
    case Kind::Deviation:
        applyDeviationField(*static_cast<Avvikelse*>(element_), field, text);
        break;
    default:
        break;
    }
}

template <typename T>
std::unique_ptr<T> as(std::unique_ptr<QUORObjekt> element)
{
    return std::unique_ptr<T>(static_cast<T*>(element.release()));
}

void TextReader::finishRecord()
{
    switch (kind_) {
    case Kind::Skip:
        break;
    case Kind::Event: {
        auto event = as<Handelse>(std::move(pending_));
        if (!s_.events.empty())
            event->parent = s_.events.back().get();
        currentEvent_ = event.get();
        attachPoint_ = event.get();
        s_.events.push_back(std::move(event));
        break;
    }
    case Kind::Cause:
        attachCause();
        break;
    case Kind::Barrier:
        currentEvent_->SetBarriar(as<Barriar>(std::move(pending_)));
        break;
    case Kind::Deviation:
        currentEvent_->SetAvvikelse(as<Avvikelse>(std::move(pending_)));
        break;
    case Kind::TextBox:
        currentEvent_->AddFritext(as<Fritext>(std::move(pending_)));
        break;
    }
    kind_ = Kind::Skip;
    element_ = nullptr;
}

// The cause belongs to the first element, climbing from the attachment point
// through the causes above it up to the event, whose identifier is the
// cause's parent id. A cause whose owner is not found stays with the event as
// a top-level cause rather than being lost. A cause that would sit deeper
// than kMaxCauseLevels joins the deepest level instead.
void TextReader::attachCause()
{
    QUORObjekt* owner = attachPoint_;
    while (owner && owner->IDNRStr != parentId_)
        owner = owner->kind() == ElementKind::Cause ? owner->parent : nullptr;
    if (!owner)
        owner = currentEvent_;
    int level = 0; // of the owner: 0 for the event, 1 for a top-level cause
    for (const QUORObjekt* e = owner; e && e->kind() == ElementKind::Cause; e = e->parent)
        ++level;
    for (; level >= kMaxCauseLevels; --level)
        owner = owner->parent;
    Orsak* cause = pendingCause_.get();
    owner->AddOrsak(std::move(pendingCause_));
    attachPoint_ = cause;
}

void TextReader::startPreferenceBlock(QStringView name)
{
    static const QStringList arrays = {
        QStringLiteral("AKolumnRitas"), QStringLiteral("BKolumnRitas"),
        QStringLiteral("TKolumnRitas"), QStringLiteral("OKolumnRitas"),
        QStringLiteral("HKolumnRitas"), QStringLiteral("HKolumnAktiv"),
        QStringLiteral("HKolumnNamn")};
    if (name == dokumentParametrarTag)
        prefBlock_ = PrefBlock::Settings;
    else if (arrays.contains(name))
        prefBlock_ = PrefBlock::Array;
    else
        prefBlock_ = PrefBlock::None;
    arrayName_ = name.toString();
    entryIndex_ = 0;
    countMessageAt_ = s_.messages.size();
    declaredCount_ = WrittenForms::toInt(xml_.attributes().value(countAttribute).toString());
}

void TextReader::applyPreferenceEntry(QStringView name, bool hasText, const QString& text)
{
    if (prefBlock_ == PrefBlock::Settings) {
        // Keys are plain names. One with a namespace prefix could not be
        // written back without its declaration, so it is not taken.
        if (hasText && !name.contains(QLatin1Char(':')))
            s_.settings.setText(name.toString(), text);
        return;
    }
    const int k = entryIndex_;
    if (arrayName_ == QLatin1String("HKolumnNamn")) {
        while (s_.HKolumnNamn.size() <= k)
            s_.HKolumnNamn.append(QString());
        if (hasText)
            s_.HKolumnNamn[k] = text;
        return;
    }
    QList<bool>* flags = nullptr;
    bool grows = false;
    if (arrayName_ == QLatin1String("AKolumnRitas"))
        flags = &s_.AKolumnRitas;
    else if (arrayName_ == QLatin1String("BKolumnRitas"))
        flags = &s_.BKolumnRitas;
    else if (arrayName_ == QLatin1String("TKolumnRitas"))
        flags = &s_.TKolumnRitas;
    else if (arrayName_ == QLatin1String("OKolumnRitas"))
        flags = &s_.OKolumnRitas;
    else if (arrayName_ == QLatin1String("HKolumnRitas"))
        flags = &s_.HKolumnRitas, grows = true;
    else
        flags = &s_.HKolumnAktiv, grows = true;
    while (grows && flags->size() <= k)
        flags->append(false);
    if (hasText && k < flags->size())
        setBool((*flags)[k], text);
}

void TextReader::checkCount(int expected, const QString& holder)
{
    if (declaredCount_ == std::optional<int>(expected))
        return;
    s_.messages.insert(countMessageAt_, DynStrings::strErrorIrreg() + holder);
}

void showMessages(const AnalysisDocument& document, const ReadMessages& messages)
{
    for (const QString& message : messages.texts())
        Platform::instance().showMessage(document.messageParent, message);
}

// A text that breaks off even after the repair: the complete records before
// the break are handed to the document, with a message saying how much was
// read and where the text broke. False when nothing of a document was met
// before the break, so there is nothing to give back.
bool salvage(AnalysisDocument& document, Staging& staging, const TextReader& reader)
{
    if (!staging.isOwnDocument())
        return false;
    const auto events = staging.events.size();
    staging.commitTo(document);
    showMessages(document, staging.messages);
    Platform::instance().showMessage(
        document.messageParent,
        DynStrings::strErrorSalvage1() + QString::number(reader.errorLine)
            + DynStrings::strErrorSalvage2() + QString::number(events)
            + DynStrings::strErrorSalvage3() + QLatin1Char('\n') + reader.errorMessage);
    return true;
}

ReadOutcome readDocumentText(AnalysisDocument& document, const QString& text)
{
    auto staging = std::make_unique<Staging>(document);
    TextReader first(text, *staging);
    bool repaired = false;
    if (!first.run()) {
        Platform::instance().showMessage(
            document.messageParent,
            first.errorMessage + QLatin1Char('\n') + DynStrings::strErrorFix());
        staging = std::make_unique<Staging>(document);
        TextReader second(WrittenForms::withoutXmlIllegal(text), *staging);
        if (!second.run()) {
            if (salvage(document, *staging, second))
                return ReadOutcome::Salvaged;
            document.clearEvents();
            Platform::instance().showMessage(
                document.messageParent,
                second.errorMessage + QStringLiteral(". Error Code: ")
                    + QString::number(second.errorCode));
            return ReadOutcome::Unreadable;
        }
        repaired = true;
    }
    // Not a document at all: nothing of it is taken and the caller, who
    // knows the file, says so.
    if (staging->notADocument)
        return ReadOutcome::NotADocument;
    staging->commitTo(document);
    showMessages(document, staging->messages);
    if (staging->foreignProduct)
        return ReadOutcome::ForeignProduct;
    if (repaired)
        return ReadOutcome::Repaired;
    return staging->messages.isEmpty() ? ReadOutcome::Read : ReadOutcome::ReadWithWarnings;
}

} // namespace

std::unique_ptr<Handelse> readEventRecords(const AnalysisDocument& context, const QByteArray& records)
{
    Staging staging(context);
    const QString text = QLatin1Char('<') + rootTag + QLatin1Char('>') + QString::fromUtf8(records)
                         + QLatin1String("</") + rootTag + QLatin1Char('>');
    TextReader reader(text, staging);
    if (!reader.run() || !staging.messages.isEmpty() || staging.events.size() != 1)
        return nullptr;
    return std::move(staging.events.front());
}

std::optional<AnalysisDocument::Head> readDocumentHead(const AnalysisDocument::Head& start,
                                                      const QByteArray& headAndTail)
{
    Staging staging(start);
    TextReader reader(QString::fromUtf8(headAndTail), staging);
    if (!reader.run() || !staging.messages.isEmpty() || !staging.events.empty() || !staging.isOwnDocument())
        return std::nullopt;
    return staging.head();
}

QString documentFileText(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        text.remove(0, 1);
    return text;
}

TextReading readingOf(const QString& text)
{
    if (text.isEmpty())
        return TextReading::CutOff;
    const AnalysisDocument defaults;
    Staging staging(defaults);
    TextReader reader(text, staging);
    if (!reader.run())
        return reader.errorCode == QXmlStreamReader::PrematureEndOfDocumentError ? TextReading::CutOff
                                                                                  : TextReading::Other;
    return staging.messages.isEmpty() && staging.isOwnDocument() ? TextReading::Whole : TextReading::Other;
}

ReadOutcome DokFromXML(AnalysisDocument& document, const QString& text)
{
    try {
        return readDocumentText(document, text);
    } catch (const std::bad_alloc&) {
        // Nothing half-read was handed to the document.
        Platform::instance().showMessage(document.messageParent, DynStrings::strErrorMemory());
        return ReadOutcome::Unreadable;
    }
}

} // namespace orlev
