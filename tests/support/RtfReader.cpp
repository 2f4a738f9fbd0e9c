/*
 * Reads RTF back into plain text with per-character bold, font family and point size, enough to
 * check what the program's writer produced. readRtf builds a Reader over the bytes and runs it
 * once. run walks the bytes and keeps a State per group on a stack, so a closing brace restores
 * the formatting in force before its group. It appends each body character with its formatting to
 * the parallel lists of RtfContents. Names gathered inside the font table fill a number-to-name
 * map that later \f words look up, and boldRuns reads the finished lists.
 */
#include "RtfReader.h"

#include <QMap>

#include <cctype>
#include <cstdint>

namespace orlev::test {

namespace {

// Formatting and destination flags of one group. The state is copied onto the stack at each "{",
// so a nested group inherits it and its changes are undone at the matching "}". halfPoints 24 is
// 12 points, the size \plain also returns to.
struct State {
    bool bold = false;
    int font = 0;
    int halfPoints = 24;
    int skipAfterUnicode = 1;
    bool ignore = false;        // inside a destination whose text is not body text
    bool fontTable = false;
    // The \fN number given inside the font table, -1 until one is.
    int fontTableNumber = -1;
};

class Reader {
public:
    explicit Reader(const QByteArray& data) : data_(data) {}

    RtfContents run()
    {
        RtfContents out;
        // Anything not starting with {\rtf gives empty contents with valid false.
        if (!data_.startsWith("{\\rtf"))
            return out;
        QList<State> stack;
        State state;
        int pendingSkip = 0;
        QString fontName;
        int depth = 0;
        int i = 0;
        // Each body character lengthens text, bold, family and pointSize together, so the four
        // stay the same length. A font number missing from the table gives an empty family, and
        // \fs20 gives 10.0 points.
        auto put = [&](QChar ch) {
            if (state.ignore)
                return;
            if (state.fontTable) {
                fontName.append(ch);
                return;
            }
            out.text.append(ch);
            out.bold.append(state.bold);
            out.family.append(fonts_.value(state.font));
            out.pointSize.append(state.halfPoints / 2.0);
        };
        while (i < data_.size()) {
            const char c = data_.at(i);
            // Braces are not skipped and do not count toward the fallback, so a group still opens
            // or closes while fallback characters are pending.
            if (pendingSkip > 0 && c != '{' && c != '}') {
                // Skip the fallback of a \uN: one character or one control symbol.
                if (c == '\\' && i + 1 < data_.size() && data_.at(i + 1) == '\'')
                    i += 4;
                else if (c == '\\')
                    i += 2;
                else
                    ++i;
                --pendingSkip;
                continue;
            }
            if (c == '{') {
                stack.append(state);
                ++depth;
                ++i;
                continue;
            }
            if (c == '}') {
                // The font name is stored when the group that gathered it closes, with the
                // trailing ";" dropped: {\f1\fswiss Carlito;} maps 1 to "Carlito". The test reads
                // the inner group's state, before it is popped.
                if (state.fontTable && state.fontTableNumber >= 0 && !fontName.isEmpty()) {
                    QString name = fontName.trimmed();
                    if (name.endsWith(u';'))
                        name.chop(1);
                    fonts_.insert(state.fontTableNumber, name);
                    out.fontTable.append(name);
                    fontName.clear();
                }
                // A "}" with nothing to pop means the braces do not balance, so valid stays false.
                if (stack.isEmpty())
                    return out;
                state = stack.takeLast();
                --depth;
                ++i;
                // Returning at the outermost "}" ignores anything after it. Input that runs out
                // before this point leaves valid false.
                if (depth == 0) {
                    out.valid = true;
                    return out;
                }
                continue;
            }
            // Raw line breaks are not text in RTF; only \par and \line make them.
            if (c == '\r' || c == '\n') {
                ++i;
                continue;
            }
            if (c != '\\') {
                put(QChar::fromLatin1(c));
                ++i;
                continue;
            }
            // A control word or symbol.
            ++i;
            if (i >= data_.size())
                break;
            const char s = data_.at(i);
            if (s == '\\' || s == '{' || s == '}') {
                put(QChar::fromLatin1(s));
                ++i;
                continue;
            }
            if (s == '\'') {
                // \'e5 reads the two hex digits as a Latin-1 byte, giving "å". i then steps past
                // the quote and both digits.
                const int code = data_.mid(i + 1, 2).toInt(nullptr, 16);
                put(QChar::fromLatin1(static_cast<char>(code)));
                i += 3;
                continue;
            }
            // \* marks the current group's destination as ignored. The flag ends when that group's
            // "}" restores the outer state.
            if (s == '*') {
                state.ignore = true;
                ++i;
                continue;
            }
            // Any other control symbol is dropped together with its one character.
            if (!std::isalpha(static_cast<unsigned char>(s))) {
                ++i;
                continue;
            }
            int start = i;
            while (i < data_.size() && std::isalpha(static_cast<unsigned char>(data_.at(i))))
                ++i;
            const QByteArray word = data_.mid(start, i - start);
            bool hasNumber = false;
            int number = 0;
            start = i;
            if (i < data_.size() && (data_.at(i) == '-' || std::isdigit(static_cast<unsigned char>(data_.at(i))))) {
                ++i;
                while (i < data_.size() && std::isdigit(static_cast<unsigned char>(data_.at(i))))
                    ++i;
                number = data_.mid(start, i - start).toInt();
                hasNumber = true;
            }
            // One space after a control word is its delimiter, not text.
            if (i < data_.size() && data_.at(i) == ' ')
                ++i;
            if (word == "b")
                state.bold = !hasNumber || number != 0;
            else if (word == "plain") {
                state.bold = false;
                state.halfPoints = 24;
                state.font = 0;
            } else if (word == "f") {
                if (state.fontTable)
                    state.fontTableNumber = number;
                else
                    state.font = number;
            } else if (word == "fs")
                state.halfPoints = number;
            else if (word == "fonttbl")
                state.fontTable = true;
            else if (word == "colortbl" || word == "stylesheet" || word == "info")
                state.ignore = true;
            else if (word == "par")
                put(QChar(u'\n'));
            else if (word == "line")
                put(QChar(0x2028));
            else if (word == "tab")
                put(QChar(u'\t'));
            else if (word == "uc")
                state.skipAfterUnicode = number;
            else if (word == "u") {
                put(QChar(static_cast<char16_t>(static_cast<uint16_t>(static_cast<int16_t>(number)))));
                pendingSkip = state.skipAfterUnicode;
            }
        }
        return out;
    }

private:
    QByteArray data_;
    // Font number to name, filled as font-table groups close.
    QMap<int, QString> fonts_;
};

} // namespace

// Newlines both split runs and are left out of them: bold "ab\ncd" gives runs (0,2) and (3,2).
QList<RtfContents::Run> RtfContents::boldRuns() const
{
    QList<Run> runs;
    int i = 0;
    while (i < text.size()) {
        if (!bold.at(i) || text.at(i) == u'\n') {
            ++i;
            continue;
        }
        Run run;
        run.start = i;
        while (i < text.size() && bold.at(i) && text.at(i) != u'\n')
            ++i;
        run.length = i - run.start;
        runs.append(run);
    }
    return runs;
}

// Each call reads with a fresh Reader, so fonts from one file never reach another.
RtfContents readRtf(const QByteArray& rtf)
{
    return Reader(rtf).run();
}

} // namespace orlev::test
