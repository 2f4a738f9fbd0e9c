/*
 * BenchText advances a 32-bit xorshift state; below maps each draw into a range, and sentence uses
 * it first for the word count and then for each word from a list built once. letterRun makes
 * repeated letter runs with optional blanks, and lengthsFromEnvironment reads comma-separated
 * lengths with a fallback.
 */
#include "BenchText.h"

#include <QStringList>

namespace orlev {

namespace {

// Built on the first call and kept for the process; C++ makes this static's initialisation run
// once even with several threads.
const QStringList& words()
{
    static const QStringList list = QStringLiteral(
        "the a an operator pump valve pressure alarm shift supervisor maintenance crew "
        "checked noticed reported stopped started opened closed failed leaked rose dropped "
        "after before during while when because although until since and but or "
        "night morning afternoon early late slowly quickly again never always "
        "tank pipe line flange gasket sensor gauge panel screen control room procedure "
        "permit isolation lock tag manual instruction training experience workload "
        "fatigue noise weather rain wind ice heat cold light dark visibility "
        "was were had been did not could would should might "
        "temperature level flow speed load vibration signal reading setting limit "
        "handover meeting briefing checklist log record drawing report email call radio "
        "contractor engineer technician foreman manager planner inspector driver "
        "forklift crane ladder scaffold hose cable switch breaker motor bearing seal "
        "second third first last next previous same other new old broken worn loose "
        "missed forgot assumed expected believed decided waited hurried continued "
        "in on at to from with without into over under near behind through across "
        "north south east west upper lower main spare backup temporary permanent "
        "oil water steam gas air nitrogen acid solvent dust smoke spark fire")
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return list;
}

} // namespace

// The shifts map a nonzero state to a nonzero one, and the constructor turns seed 0 into 1, so the
// state never sticks at zero.
std::uint32_t BenchText::next()
{
    // xorshift32: small, fast and the same on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

int BenchText::below(int n)
{
    // n of zero or less returns 0 without advancing the state, so it costs no draw; otherwise the
    // draw's remainder, e.g. n = 5 gives 0 to 4.
    return n > 0 ? static_cast<int>(next() % static_cast<std::uint32_t>(n)) : 0;
}

QString BenchText::sentence(int minWords, int maxWords)
{
    const QStringList& list = words();
    // For 2 to 6 words, below(5) gives 0 to 4, so the count is 2 to 6; a maximum under the minimum
    // makes below return 0 and the count is the minimum.
    const int count = minWords + below(maxWords - minWords + 1);
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        // One draw per word, so a sentence uses one draw more than it has words.
        text += list.at(below(static_cast<int>(list.size())));
    }
    // With no words the result is the full stop alone.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

// With length 5 and blankEvery 2 the result is "ab cd e", the 7 characters reserved; a length that
// is a multiple of blankEvery ends in a blank.
QString letterRun(int length, int blankEvery)
{
    QString text;
    text.reserve(blankEvery > 0 ? length + length / blankEvery : length);
    for (int i = 0; i < length; ++i) {
        // The letters wrap: i = 26 gives 'a' again.
        text += QChar(u'a' + i % 26);
        if (blankEvery > 0 && i % blankEvery == blankEvery - 1)
            text += QLatin1Char(' ');
    }
    return text;
}

QList<int> lengthsFromEnvironment(const char* variable, const QList<int>& defaults)
{
    QList<int> lengths;
    // "10000,30000" gives 10000 and 30000; an entry that is not a number becomes 0, and an unset
    // or empty variable gives the defaults.
    for (const QString& size : qEnvironmentVariable(variable).split(QLatin1Char(','), Qt::SkipEmptyParts))
        lengths << size.toInt();
    return lengths.isEmpty() ? defaults : lengths;
}

} // namespace orlev
