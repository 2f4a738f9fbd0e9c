#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

namespace orlev {

// How a launch asks the running instance to open files, and how it is
// answered. The request gives the size of what follows and then each name
// as its byte count and its UTF-8 bytes, so every name arrives whole
// whatever it holds (a line break too), and the instance knows from the
// first bytes how much is to come.

// What the running instance answers once it has a request: it took the
// files, or it will not open them (a request too large, not understood, or
// naming what no launch's command line could).
inline constexpr char kRequestTaken[] = "taken\n";
inline constexpr char kRequestRefused[] = "refused\n";

// The largest request an instance reads. The kernel lets a command line
// hold a few megabytes of arguments, so any launch fits, yet a stray client
// cannot make the instance hold unlimited memory.
inline constexpr qint64 kLargestRequest = 64 * 1024 * 1024;

// The most names a launch's command line can carry on this system: a
// request naming more comes from no launch, and is refused.
qsizetype largestNameCount();

// The request that asks for `files`.
QByteArray openRequest(const QStringList& files);

// Reads one request from the bytes as they arrive, looking at each byte once.
class OpenRequestReader {
public:
    enum class State {
        Incomplete, // more is to come
        Complete,   // files() holds the names asked for
        // Too large, not a request, or naming what no command line could (an
        // empty name, more names than largestNameCount): what follows is
        // dropped.
        Refused,
    };

    // Once the request's size is known, `admit` (where given) is asked
    // whether that many bytes may be held for it; a request it does not
    // admit is refused.
    explicit OpenRequestReader(qint64 largest = kLargestRequest, std::function<bool(qint64)> admit = {});

    // Takes the bytes that arrived next; returns the state after them.
    State take(const QByteArray& bytes);
    State state() const { return state_; }
    // The names of a complete request.
    const QStringList& files() const { return files_; }
    // What is held for the request while it is read: its whole declared
    // size, reserved as soon as it is admitted. Nothing once it is complete
    // or refused.
    qint64 held() const;
    // Refuses the request from now on, dropping what is held for it.
    void refuse();

private:
    // Takes the names from the complete body: false when they do not fill it
    // exactly, or are no launch's.
    bool readNames();

    qint64 largest_;
    std::function<bool(qint64)> admit_;
    State state_ = State::Incomplete;
    QByteArray header_;
    qint64 bodySize_ = -1; // unknown until the header is complete
    QByteArray body_;
    QStringList files_;
};

} // namespace orlev
