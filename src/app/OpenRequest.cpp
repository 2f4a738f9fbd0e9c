#include "app/OpenRequest.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>

namespace orlev {

namespace {

// The request's first bytes: what it is, and in which form. Anything else
// (a stray client, or a launch of a program that asks in another form) is
// refused at once.
constexpr char kTag[] = "ORLEV open 1\n";
constexpr qsizetype kTagSize = sizeof kTag - 1;
// The tag, then the size in bytes of the names that follow.
constexpr qsizetype kHeaderSize = kTagSize + qsizetype(sizeof(quint64));
// Each name's byte count, before its bytes.
constexpr qsizetype kNameSizeSize = qsizetype(sizeof(quint32));

template <typename Number>
void appendBigEndian(QByteArray& to, Number value)
{
    char bytes[sizeof value];
    qToBigEndian(value, bytes);
    to.append(bytes, qsizetype(sizeof bytes));
}

} // namespace

qsizetype largestNameCount()
{
    // Linux starts a program with its arguments and environment, the strings
    // and the pointers to them, in a quarter of its stack limit, and never
    // in more than three quarters of the default 8 MiB stack (the kernel's
    // _STK_LIM), however high the limit is set: 6 MiB. sysconf(_SC_ARG_MAX)
    // tells only this process's quarter; a launch from a shell whose stack
    // limit was raised may carry more, up to that cap, so the cap is the
    // bound.
    constexpr qint64 kDefaultStack = 8 * 1024 * 1024;
    constexpr qint64 kArgumentBytes = kDefaultStack / 4 * 3;
    // A name takes its pointer and at least one byte and the zero that ends
    // it (an empty one names no file). The program's own name and the
    // environment leave less room: no launch names more.
    constexpr qint64 kSmallestName = qint64(sizeof(char*)) + 2;
    return qsizetype(kArgumentBytes / kSmallestName);
}

QByteArray openRequest(const QStringList& files)
{
    QByteArray names;
    for (const QString& file : files) {
        const QByteArray name = file.toUtf8();
        appendBigEndian(names, quint32(name.size()));
        names += name;
    }
    QByteArray request(kTag, kTagSize);
    appendBigEndian(request, quint64(names.size()));
    return request + names;
}

OpenRequestReader::OpenRequestReader(qint64 largest, std::function<bool(qint64)> admit)
    : largest_(largest), admit_(std::move(admit))
{
}

OpenRequestReader::State OpenRequestReader::take(const QByteArray& bytes)
{
    if (state_ != State::Incomplete)
        return state_;
    qsizetype used = 0;
    if (bodySize_ < 0) {
        used = std::min(kHeaderSize - header_.size(), bytes.size());
        header_.append(bytes.constData(), used);
        const qsizetype tagBytes = std::min(header_.size(), kTagSize);
        if (std::memcmp(header_.constData(), kTag, size_t(tagBytes)) != 0) {
            refuse();
            return state_;
        }
        if (header_.size() < kHeaderSize)
            return state_;
        const quint64 size = qFromBigEndian<quint64>(header_.constData() + kTagSize);
        if (size > quint64(largest_) || (admit_ && !admit_(qint64(size)))) {
            refuse();
            return state_;
        }
        bodySize_ = qint64(size);
        // All of it at once: growing as bytes arrive could hold up to twice
        // what was admitted.
        body_.reserve(bodySize_);
    }
    const qsizetype rest = bytes.size() - used;
    if (rest > bodySize_ - body_.size()) {
        refuse(); // more than the request said
        return state_;
    }
    body_.append(bytes.constData() + used, rest);
    if (body_.size() < bodySize_)
        return state_;
    if (readNames()) {
        state_ = State::Complete;
        body_ = QByteArray();
    } else {
        refuse();
    }
    return state_;
}

qint64 OpenRequestReader::held() const
{
    return state_ == State::Incomplete ? std::max<qint64>(bodySize_, 0) : 0;
}

void OpenRequestReader::refuse()
{
    state_ = State::Refused;
    body_ = QByteArray();
    files_.clear();
}

bool OpenRequestReader::readNames()
{
    // The names' sizes are checked first, so a request that is refused never
    // has its names made.
    const char* const data = body_.constData();
    const auto nameSizeAt = [data](qsizetype at) { return qFromBigEndian<quint32>(data + at); };
    const qsizetype largestCount = largestNameCount();
    qsizetype count = 0;
    for (qsizetype at = 0; at < body_.size(); ++count) {
        if (body_.size() - at < kNameSizeSize || count == largestCount)
            return false;
        const quint32 size = nameSizeAt(at);
        at += kNameSizeSize;
        if (size == 0 || qint64(size) > qint64(body_.size() - at))
            return false;
        at += qsizetype(size);
    }
    files_.reserve(count);
    for (qsizetype at = 0; at < body_.size();) {
        const qsizetype size = qsizetype(nameSizeAt(at));
        at += kNameSizeSize;
        files_ << QString::fromUtf8(data + at, size);
        at += size;
    }
    return true;
}

} // namespace orlev
