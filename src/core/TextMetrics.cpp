#include "core/TextMetrics.h"

#include "core/ValueRanges.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace orlev {
namespace TextMetrics {

namespace {

// Characters handed to the shaper (a text layout or a width measurement),
// counted for tests: what the bounds on measuring and drawing guarantee is
// how much of a text gets shaped, which no clock shows reliably. One add
// per shaping, from any thread.
std::atomic<qint64> charactersShaped{0};

void countShaped(qsizetype characters)
{
    charactersShaped.fetch_add(characters, std::memory_order_relaxed);
}

QString normalisedLineEnds(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// One line of a laid-out text: where it starts in the text with normalised
// line ends, and how many characters it holds (its trailing blanks included).
struct Line {
    int start = 0;
    int length = 0;
    bool rightToLeft = false; // its paragraph's direction
};

struct LaidOutText {
    QString text; // line ends normalised
    QList<Line> lines;
};

// A text layout's lines are chosen a window of characters at a time. Qt
// looks from each line's start to the end of the word that does not fit,
// so one long run without a break opportunity costs the square of its
// length; a window bounds that look-ahead. Every line of a window but the
// last is as Qt would break the whole paragraph (a line that reached the
// window's end would be the last); the next window starts where the last
// line started.
int firstWindow(const QFont& font, double wrapWidth)
{
    const double perLine = wrapWidth / std::max(1.0, QFontMetricsF(font).averageCharWidth());
    return static_cast<int>(std::clamp(16 * perLine, 256.0, 8192.0));
}

// Breaks the paragraph of `length` characters at `start` into `lines`,
// until they hold `mostLines` (the lines wanted end there).
void breakParagraph(const QString& text, int start, int length, const QFont& font,
                    double wrapWidth, qsizetype mostLines, QList<Line>& lines)
{
    if (lines.size() >= mostLines)
        return;
    if (length == 0) {
        lines.append({start, 0});
        return;
    }
    // The whole paragraph's direction, which a window alone might not show.
    const bool rightToLeft = QStringView(text).mid(start, length).isRightToLeft();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    int window = firstWindow(font, wrapWidth);
    int done = 0;
    while (done < length) {
        const int taken = std::min(window, length - done);
        const bool last = taken == length - done;
        countShaped(taken);
        QTextLayout layout(text.mid(start + done, taken), font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(wrapWidth);
        layout.endLayout();
        const int count = layout.lineCount();
        if (!last && count < 2) {
            window *= 2; // one line longer than the window: look further
            continue;
        }
        const int kept = last ? count : count - 1;
        for (int i = 0; i < kept; ++i) {
            const QTextLine line = layout.lineAt(i);
            lines.append({start + done + line.textStart(), line.textLength(), rightToLeft});
            if (lines.size() >= mostLines)
                return;
        }
        if (last)
            break;
        done += layout.lineAt(count - 1).textStart();
    }
}

LaidOutText layOut(const QString& text, const QFont& font, double wrapWidth, qsizetype most)
{
    LaidOutText result{normalisedLineEnds(text), {}};
    const QString& normalised = result.text;
    int start = 0;
    for (;;) {
        const int end = normalised.indexOf(QLatin1Char('\n'), start);
        const int length = (end < 0 ? normalised.size() : end) - start;
        if (wrapWidth > 0)
            breakParagraph(normalised, start, length, font, wrapWidth, most, result.lines);
        else
            result.lines.append(
                {start, length, QStringView(normalised).mid(start, length).isRightToLeft()});
        if (end < 0 || result.lines.size() >= most)
            break;
        start = end + 1;
    }
    return result;
}

// What the measuring asks of a font again and again: the small number the
// caches know it by (one for each font description met, so a cached entry
// holds no copy of the description and compares it as a number), and its
// line height. The numbers are the same on every thread, as the line counts
// below are shared by the threads that measure boxes together; each thread
// keeps the facts of the fonts it met, found by comparing the fonts' own
// descriptions, so a box's measuring neither writes out the description
// nor asks the font database again.
struct FontFacts {
    int number = 0;
    double lineHeight = 0;
};

int numberOfDescription(const QString& key)
{
    static std::mutex guard;
    static QHash<QString, int> numbers;
    const std::lock_guard<std::mutex> lock(guard);
    if (const auto found = numbers.constFind(key); found != numbers.constEnd())
        return *found;
    const int number = static_cast<int>(numbers.size());
    numbers.insert(key, number);
    return number;
}

const FontFacts& factsOf(const QFont& font)
{
    // Bounded: a document uses a handful of fonts, but nothing stops a
    // long session from meeting many.
    constexpr qsizetype kMaxFonts = 256;
    thread_local QHash<QFont, FontFacts> known;
    if (const auto found = known.constFind(font); found != known.constEnd())
        return *found;
    if (known.size() >= kMaxFonts)
        known.clear();
    return *known.insert(font, FontFacts{numberOfDescription(font.key()),
                                         QFontMetricsF(font).height()});
}

int fontNumber(const QFont& font)
{
    return factsOf(font).number;
}

constexpr qsizetype kAllLines = std::numeric_limits<qsizetype>::max();

// The lines of the font that start above `mostHeight`, and one more, so
// the lines counted reach below it; all lines without a bound.
qsizetype mostLines(const QFont& font, double mostHeight)
{
    if (!(mostHeight < kUnbounded))
        return kAllLines;
    const double height = factsOf(font).lineHeight;
    const double fit = height > 0 ? std::max(mostHeight, 0.0) / height : mostHeight;
    return static_cast<qsizetype>(std::min(fit, 1e15)) + 2;
}

// What measuring and wrapping computed, kept while the text, the font and
// the width stay the same, bounded in entries and in characters held. A
// look-up marks its entry as used and touches nothing else; when the cache
// is full, the least recently used eighth of the entries goes at once (and
// more while too many characters are held).
template <typename Value>
class RecentResults {
public:
    explicit RecentResults(std::size_t maxEntries = std::size_t{1} << 16,
                           qsizetype maxCharacters = 8'000'000)
        : maxEntries_(maxEntries), maxCharacters_(maxCharacters)
    {
    }

    struct Key {
        Key(QString keyText, int keyFont, double keyWidth, qsizetype keyLines = kAllLines)
            : text(std::move(keyText)), font(keyFont), wrapWidth(keyWidth), mostLines(keyLines),
              hash(qHashMulti(0, text, font, wrapWidth, mostLines))
        {
        }
        QString text;
        int font = 0;
        double wrapWidth = 0;
        qsizetype mostLines = kAllLines; // the lines wanted, when not all
        // Of the fields above: probing past another entry compares no text.
        size_t hash = 0;
        bool operator==(const Key& other) const
        {
            return hash == other.hash && wrapWidth == other.wrapWidth && font == other.font
                && mostLines == other.mostLines && text == other.text;
        }
    };

    // The kept result, valid until the next insert.
    const Value* find(const Key& key)
    {
        const auto found = entries_.find(key);
        if (found == entries_.end())
            return nullptr;
        found->lastUse = ++clock_;
        return &found->value;
    }

    // Keeps `value`, which weighs `characters`; the reference is valid until
    // the next insert.
    const Value& insert(const Key& key, Value value, qsizetype characters)
    {
        // Two threads may have measured the same text: the first result stays.
        if (const auto known = entries_.find(key); known != entries_.end()) {
            known->lastUse = ++clock_;
            return known->value;
        }
        if (entries_.size() >= static_cast<qsizetype>(maxEntries_)
            || characters_ + characters > maxCharacters_)
            evictLeastRecentlyUsed(characters);
        characters_ += characters;
        return entries_.insert(key, Entry{std::move(value), ++clock_, characters})->value;
    }

private:
    struct Entry {
        Value value;
        quint64 lastUse = 0;
        qsizetype characters = 0;
    };

    void evictLeastRecentlyUsed(qsizetype incoming)
    {
        while (!entries_.isEmpty()) {
            std::vector<quint64> uses;
            uses.reserve(static_cast<std::size_t>(entries_.size()));
            for (const Entry& entry : std::as_const(entries_))
                uses.push_back(entry.lastUse);
            const auto cut = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 8);
            std::nth_element(uses.begin(), cut, uses.end());
            const quint64 oldestKept = *cut;
            entries_.removeIf([&](typename QHash<Key, Entry>::iterator& item) {
                if (item->lastUse >= oldestKept)
                    return false;
                characters_ -= item->characters;
                return true;
            });
            if (entries_.size() < static_cast<qsizetype>(maxEntries_)
                && characters_ + incoming <= maxCharacters_)
                return;
            if (uses.size() < 8) {
                characters_ = 0;
                entries_.clear();
                return;
            }
        }
    }

    friend size_t qHash(const Key& key, size_t seed = 0) { return key.hash ^ seed; }

    QHash<Key, Entry> entries_;
    qsizetype characters_ = 0;
    quint64 clock_ = 0;
    std::size_t maxEntries_;
    qsizetype maxCharacters_;
};

// Recent results shared by every thread (boxes are measured on several at
// once, so what one thread measured is known to all), split by the keys'
// hashes into parts with a lock each, so threads measuring together seldom
// wait for each other. Computing happens outside the locks; two threads may
// compute one result, and the first kept stays.
template <typename Value>
class SharedResults {
public:
    using Key = typename RecentResults<Value>::Key;

    SharedResults(std::size_t maxEntries, qsizetype maxCharacters)
    {
        for (Part& part : parts_)
            part.recent = std::make_unique<RecentResults<Value>>(maxEntries / kParts,
                                                                 maxCharacters / kParts);
    }

    template <typename Compute>
    Value get(const Key& key, Compute compute)
    {
        Part& part = partOf(key);
        {
            const std::lock_guard<std::mutex> lock(part.guard);
            if (const Value* found = part.recent->find(key))
                return *found;
        }
        Value computed = compute();
        // The key's text may be borrowed (see borrowing()): what is kept
        // holds its own copy.
        Key kept = key;
        kept.text = QString(key.text.constData(), key.text.size());
        const std::lock_guard<std::mutex> lock(part.guard);
        return part.recent->insert(kept, std::move(computed), key.text.size());
    }

    // A key over `text` without copying it, for a look-up while `text` lives.
    static Key borrowing(QStringView text, int font, double wrapWidth)
    {
        return Key{QString::fromRawData(text.data(), text.size()), font, wrapWidth};
    }

private:
    static constexpr std::size_t kParts = 64; // the top six bits of a hash

    struct Part {
        std::mutex guard;
        std::unique_ptr<RecentResults<Value>> recent;
    };

    // From the hash's mixed top bits: its low bits place the entry within
    // the part's table.
    Part& partOf(const Key& key)
    {
        return parts_[(static_cast<quint64>(key.hash) * 0x9e3779b97f4a7c15ULL) >> 58];
    }

    Part parts_[kParts];
};

RecentResults<LaidOutText>& recentLayouts()
{
    thread_local RecentResults<LaidOutText> recent;
    return recent;
}

// The lines of `text`, no more than `most` of them.
const LaidOutText& laidOut(const QString& text, const QFont& font, double wrapWidth,
                           qsizetype most = kAllLines)
{
    RecentResults<LaidOutText>& recent = recentLayouts();
    const RecentResults<LaidOutText>::Key key{text, fontNumber(font), wrapWidth > 0 ? wrapWidth : 0,
                                              most};
    if (const LaidOutText* known = recent.find(key))
        return *known;
    LaidOutText result = layOut(text, font, wrapWidth, most);
    const qsizetype characters = text.size() + result.text.size() + 2 * result.lines.size();
    return recent.insert(key, std::move(result), characters);
}

// The number of lines `text` (line ends normalised, none at its very end
// that would open no line) breaks into at `wrapWidth` > 0. Paragraphs are
// broken independently of each other, so a text's line count is the sum of
// its paragraphs' and a paragraph keeps its count while another one
// changes. Counts are kept for single paragraphs and for a box text's
// paragraphs after its first: the first line of a box shows its identifier
// and title, so renumbering or retitling a box looks up two known counts
// and shapes only that line again.
class LineCounts {
public:
    LineCounts(const QFont& font, double wrapWidth)
        : fontNumber_(fontNumber(font)), font_(font), wrapWidth_(wrapWidth)
    {
    }

    qsizetype ofText(QStringView text)
    {
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        if (end < 0)
            return ofParagraph(text);
        return ofParagraph(text.left(end)) + ofParagraphs(text.mid(end + 1));
    }

private:
    // A paragraph (no line end in it).
    qsizetype ofParagraph(QStringView paragraph)
    {
        if (paragraph.isEmpty())
            return 1;
        return known(paragraph, [&](const QString& text) {
            QList<Line> lines;
            breakParagraph(text, 0, static_cast<int>(text.size()), font_, wrapWidth_, kAllLines,
                           lines);
            return lines.size();
        });
    }

    // Paragraphs separated by line ends, counted paragraph by paragraph.
    qsizetype ofParagraphs(QStringView text)
    {
        if (!text.contains(QLatin1Char('\n')))
            return ofParagraph(text);
        return known(text, [&](const QString&) {
            qsizetype count = 0;
            for (const QStringView paragraph : text.split(QLatin1Char('\n')))
                count += ofParagraph(paragraph);
            return count;
        });
    }

    template <typename Count>
    qsizetype known(QStringView text, Count count)
    {
        // Most look-ups find their count: the text is not copied for them.
        const auto key = SharedResults<qsizetype>::borrowing(text, fontNumber_, wrapWidth_);
        return knownCounts().get(key, [&] { return count(key.text); });
    }

    // A count is small: enough are kept for every box of a large analysis
    // (a box's first paragraph, its later ones together and each of them),
    // bounded by the characters held.
    static SharedResults<qsizetype>& knownCounts()
    {
        static SharedResults<qsizetype> counts(std::size_t{1} << 19, 24'000'000);
        return counts;
    }

    int fontNumber_;
    const QFont& font_;
    double wrapWidth_;
};

constexpr qsizetype kWholeLayoutSize = 4096;

bool onDrawingThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

qsizetype lineCount(const QString& text, const QFont& font, double wrapWidth, double mostHeight)
{
    const QString normalised = normalisedLineEnds(text);
    if (!(wrapWidth > 0))
        return normalised.count(QLatin1Char('\n')) + 1;
    const qsizetype most = mostLines(font, mostHeight);
    // A long text (whose drawing would lay it out again), and a single
    // paragraph measured where the picture is drawn, are laid out whole and
    // kept for drawing. Threads that share the sizing of many boxes keep
    // only the counts, which every thread can look up.
    if (normalised.size() > kWholeLayoutSize
        || (!normalised.contains(QLatin1Char('\n')) && onDrawingThread()))
        return laidOut(text, font, wrapWidth, most).lines.size();
    // A short text: counted whole, it still costs little.
    return std::min(most, LineCounts(font, wrapWidth).ofText(normalised));
}

// Lays `layout` out as one line of `width` with its top at `y`.
void layOutLine(QTextLayout& layout, const QTextOption& option, double width, double y)
{
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    layout.endLayout();
}

// True for output that keeps the drawn text as text (a PDF file, or a
// printer, which is handed one), where a reader searches and copies it.
bool keepsTextLayer(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

// The font with the letters of ligatures ("fi", "ffl", "ti" in Carlito)
// drawn one by one. A ligature is one glyph for several letters, and a PDF
// maps a glyph back to a single character, so its letters go missing from
// the text layer ("opera on" for "operation"). Qt's shaper forms no
// ligatures while letter spacing is set; at 100 per cent every advance stays
// as it is.
QFont withoutLigatures(const QFont& font)
{
    QFont separate(font);
    separate.setLetterSpacing(QFont::PercentageSpacing, 100);
    return separate;
}

// Draws the line `measured` holds with its letters one by one, within the
// extent it was measured to: separate letters may be a little wider than
// their ligature, and a box sized for the measured line must still hold the
// drawn one, so a wider line is narrowed to the measured width.
void drawWithoutLigatures(QPainter& painter, const QTextLayout& measured, const QTextOption& option,
                          double width)
{
    const QTextLine measuredLine = measured.lineAt(0);
    countShaped(measured.text().size());
    QTextLayout separate(measured.text(), withoutLigatures(measured.font()));
    layOutLine(separate, option, width, measuredLine.y());
    const QRectF fits = measuredLine.naturalTextRect();
    const QRectF drawn = separate.lineAt(0).naturalTextRect();
    if (drawn.width() <= fits.width() || drawn.width() <= 0) {
        separate.draw(&painter, QPointF(0, 0));
        return;
    }
    painter.save();
    painter.translate(fits.left(), 0);
    painter.scale(fits.width() / drawn.width(), 1);
    painter.translate(-drawn.left(), 0);
    separate.draw(&painter, QPointF(0, 0));
    painter.restore();
}

// The width of one line. A long line is measured a part at a time: shaped
// whole, it would hold the glyphs of every character at once. The parts end
// after a blank where one is near, so they measure as they stand in the
// line, and measuring stops once the line is wider than any box can be.
double lineWidth(const QFontMetricsF& metrics, const QString& line)
{
    constexpr qsizetype kPart = 16384;
    if (line.size() <= kPart) {
        countShaped(line.size());
        return metrics.horizontalAdvance(line);
    }
    double width = 0;
    qsizetype done = 0;
    while (done < line.size() && width <= ValueRanges::kSize.high) {
        qsizetype cut = std::min(kPart, line.size() - done);
        if (done + cut < line.size()) {
            const qsizetype blank = QStringView(line).mid(done, cut).lastIndexOf(QLatin1Char(' '));
            if (blank >= cut * 3 / 4)
                cut = blank + 1;
            else if (line.at(done + cut - 1).isHighSurrogate())
                --cut;
        }
        countShaped(cut);
        width += metrics.horizontalAdvance(line.mid(done, cut));
        done += cut;
    }
    return width;
}

} // namespace

QFont documentFont(const QString& family, int size, bool bold)
{
    QFont font(family);
    font.setPixelSize(size > 0 ? size : kFallbackFontSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

double lineHeight(const QFont& font)
{
    return factsOf(font).lineHeight;
}

double ascent(const QFont& font)
{
    return QFontMetricsF(font).ascent();
}

double textWidth(const QString& text, const QFont& font)
{
    static SharedResults<double> widths(std::size_t{1} << 16, 8'000'000);
    return widths.get({text, fontNumber(font), 0}, [&] {
        const QFontMetricsF metrics(font);
        double widest = 0;
        for (const QString& line : normalisedLineEnds(text).split(QLatin1Char('\n')))
            widest = std::max(widest, lineWidth(metrics, line));
        return widest;
    });
}

QStringList wrappedLines(const QString& text, const QFont& font, double wrapWidth)
{
    const LaidOutText& laid = laidOut(text, font, wrapWidth);
    QStringList lines;
    lines.reserve(laid.lines.size());
    for (const Line& line : laid.lines)
        lines.append(laid.text.mid(line.start, line.length));
    return lines;
}

QString partThatCanShow(const QString& text, double width)
{
    constexpr double kCharactersPerPixel = 4;
    constexpr qsizetype kAtLeast = 256;
    const double room = std::clamp(width, 0.0, double(ValueRanges::kSize.high)) * kCharactersPerPixel;
    qsizetype shown = std::max(kAtLeast, static_cast<qsizetype>(room));
    if (text.size() <= shown)
        return text;
    if (text.at(shown - 1).isHighSurrogate())
        --shown; // a character is not split from its second half
    return text.left(shown);
}

double textHeight(const QString& text, const QFont& font, double wrapWidth, double mostHeight)
{
    return lineCount(text, font, wrapWidth, mostHeight) * lineHeight(font);
}

void drawText(QPainter& painter, const QString& text, const QFont& font,
              double left, double top, double wrapWidth, double scale, double mostHeight)
{
    if (scale <= 0)
        return;
    const LaidOutText& laid = laidOut(text, font, wrapWidth, mostLines(font, mostHeight));
    if (laid.lines.isEmpty())
        return;
    painter.save();
    painter.translate(left, top);
    painter.scale(scale, scale);
    painter.setFont(font);
    const double height = lineHeight(font);

    // Only the lines that can show are drawn: those within the clip, or
    // within the device when nothing clips.
    const qsizetype count = laid.lines.size();
    qsizetype first = 0;
    qsizetype last = count - 1;
    QRectF visible;
    if (const QPaintDevice* device = painter.device(); device && device->width() > 0)
        visible = painter.transform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    if (painter.hasClipping())
        visible = visible.isNull() ? painter.clipBoundingRect()
                                   : visible.intersected(painter.clipBoundingRect());
    if (!visible.isNull() && height > 0) {
        const double from = std::floor(visible.top() / height) - 1;
        const double to = std::ceil(visible.bottom() / height) + 1;
        first = static_cast<qsizetype>(std::clamp<double>(from, 0, count));
        last = static_cast<qsizetype>(std::clamp<double>(to, -1, count - 1));
    }

    const bool textLayer = keepsTextLayer(painter);
    for (qsizetype i = first; i <= last; ++i) {
        const Line& line = laid.lines.at(i);
        if (line.length == 0)
            continue;
        // Drawn as the line it was measured as: alone, unwrapped, in its
        // paragraph's direction and, when wrapped, aligned in the same width.
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(line.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        if (wrapWidth <= 0)
            option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        const QString lineText = laid.text.mid(line.start, line.length);
        const double lineWidth = wrapWidth > 0 ? wrapWidth : 1e9;
        countShaped(lineText.size());
        QTextLayout layout(lineText, font);
        layOutLine(layout, option, lineWidth, i * height);
        if (textLayer)
            drawWithoutLigatures(painter, layout, option, lineWidth);
        else
            layout.draw(&painter, QPointF(0, 0));
    }
    painter.restore();
}

qint64 charactersShapedForTesting()
{
    return charactersShaped.load(std::memory_order_relaxed);
}

} // namespace TextMetrics
} // namespace orlev
