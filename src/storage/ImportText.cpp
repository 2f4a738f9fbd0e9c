#include "storage/ImportText.h"

#include "storage/RegularFile.h"
#include "storage/WideUnicode.h"

#include <QFile>
#include <QStringDecoder>

#include <utility>

namespace orlev::ImportText {

namespace {

constexpr QChar kQuote = QLatin1Char('"');

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Reads a whole import text into rows of fields in one pass.
//
// The work stays linear however the quotes fall: a quoted field that closes
// is read once, up to its closing quote; one that never closes can happen at
// most once per text, because after it every run of quotes is of even length
// (all doubled), and a later field that opens with such a run closes within
// that run.
class RowReader {
public:
    explicit RowReader(const QString& text) : text_(text) {}

    QList<QStringList> read()
    {
        const qsizetype n = text_.size();
        while (pos_ < n) {
            const QChar c = text_.at(pos_);
            if (c == kQuote && atFieldStart_) {
                atFieldStart_ = false;
                rowStarted_ = true;
                if (!readQuoted())
                    takeCharacter(c); // never closed: an ordinary quote
            } else if (c == fieldSeparator()) {
                row_.append(field_);
                field_.clear();
                atFieldStart_ = true;
                rowStarted_ = true;
                ++pos_;
            } else if (isLineEnd(c)) {
                endRow();
                const bool crLf = c == QLatin1Char('\r') && pos_ + 1 < n
                                  && text_.at(pos_ + 1) == QLatin1Char('\n');
                pos_ += crLf ? 2 : 1;
            } else {
                atFieldStart_ = false;
                takeCharacter(c);
            }
        }
        // A line end after the last row starts no further row; an empty text
        // is still one row of one empty field.
        if (rowStarted_ || rows_.isEmpty())
            endRow();
        return rows_;
    }

private:
    void takeCharacter(QChar c)
    {
        field_.append(c);
        rowStarted_ = true;
        ++pos_;
    }

    void endRow()
    {
        row_.append(field_);
        rows_.append(row_);
        row_.clear();
        field_.clear();
        atFieldStart_ = true;
        rowStarted_ = false;
    }

    // At an opening quote: reads the quoted part into the field and moves
    // past its closing quote. False, with nothing read, when it never closes.
    bool readQuoted()
    {
        QString inner;
        const qsizetype n = text_.size();
        for (qsizetype i = pos_ + 1; i < n; ++i) {
            const QChar c = text_.at(i);
            if (c != kQuote) {
                inner.append(c);
            } else if (i + 1 < n && text_.at(i + 1) == kQuote) {
                inner.append(kQuote);
                ++i;
            } else {
                field_.append(inner);
                pos_ = i + 1;
                return true;
            }
        }
        return false;
    }

    const QString& text_;
    qsizetype pos_ = 0;
    QString field_;
    QStringList row_;
    QList<QStringList> rows_;
    bool atFieldStart_ = true;
    bool rowStarted_ = false;
};

} // namespace

QString decode(const QByteArray& bytes)
{
    if (std::optional<QString> text = decodeByWideMark(bytes))
        return *std::move(text);
    // The decoder drops a leading byte-order mark by default.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder latin1(QStringDecoder::Latin1);
    return latin1.decode(bytes);
}

bool readFile(const QString& path, QString& text, QString& error)
{
    text.clear();
    QFile file(path);
    QByteArray bytes;
    if (!readWholeFile(file, Links::Followed, bytes, error))
        return false;
    text = decode(bytes);
    return true;
}

QList<QStringList> rows(const QString& text)
{
    return RowReader(text).read();
}

QString field(const QStringList& fields, int number)
{
    return number >= 1 && number <= fields.size() ? fields.at(number - 1) : QString();
}

} // namespace orlev::ImportText
