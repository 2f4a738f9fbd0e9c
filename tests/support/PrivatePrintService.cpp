#include "PrivatePrintService.h"

#include <QFile>
#include <QtEndian>

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orlev::test {

// Filled by readRequest and parseIpp. Only method is set for non-POST requests.
struct PrivatePrintService::Request {
    QByteArray method;
    quint16 operation = 0;
    QByteArray requestId; // as sent: four bytes, answered unchanged
    QMap<QByteArray, QByteArray> attributes; // each attribute's first value
    QByteArray document;
};

namespace {

// One connection's bytes: read as far as a request needs, written whole.
class Connection {
public:
    // Does not own the socket: stop() closes it after the serving thread has ended.
    explicit Connection(int socket) : socket_(socket) {}

    // Buffers until a CRLF arrives, returns the text before it and drops the CRLF. Returns false
    // if the peer closes or recv fails before a full line.
    bool readLine(QByteArray& line)
    {
        qsizetype end;
        while ((end = buffer_.indexOf("\r\n")) < 0) {
            if (!fill())
                return false;
        }
        line = buffer_.left(end);
        buffer_.remove(0, end + 2);
        return true;
    }

    // Blocks until `size` bytes are buffered; any surplus stays for the next read.
    bool read(qint64 size, QByteArray& bytes)
    {
        while (buffer_.size() < size) {
            if (!fill())
                return false;
        }
        bytes = buffer_.left(size);
        buffer_.remove(0, size);
        return true;
    }

    // Loops over partial sends. MSG_NOSIGNAL turns a closed peer into an error instead of a
    // SIGPIPE that would end the test process. On error the rest is dropped silently.
    void write(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t sent = ::send(socket_, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return;
            done += sent;
        }
    }

private:
    // Appends at most 16384 bytes per call and retries on EINTR. A closed peer (0) or an error
    // gives false.
    bool fill()
    {
        char chunk[16384];
        ssize_t received;
        do {
            received = ::recv(socket_, chunk, sizeof chunk, 0);
        } while (received < 0 && errno == EINTR);
        if (received <= 0)
            return false;
        buffer_.append(chunk, received);
        return true;
    }

    int socket_;
    QByteArray buffer_;
};

// The body of an HTTP request, whole: by its length or in chunks.
bool readBody(Connection& connection, qint64 length, bool chunked, QByteArray& body)
{
    // Without chunking, a zero or negative length means an empty body, which succeeds.
    if (!chunked)
        return length <= 0 || connection.read(length, body);
    for (;;) {
        QByteArray line;
        if (!connection.readLine(line))
            return false;
        bool valid = false;
        // The chunk size is hex and any extension after ';' is ignored, so "1a;x=y" gives 26.
        const qint64 size = line.split(';').value(0).trimmed().toLongLong(&valid, 16);
        if (!valid)
            return false;
        // The zero-size chunk ends the body; trailer lines are skipped up to the blank line.
        if (size == 0) {
            do {
                if (!connection.readLine(line))
                    return false;
            } while (!line.isEmpty());
            return true;
        }
        QByteArray chunk;
        QByteArray end;
        // Each chunk's data is followed by a CRLF, which is read and discarded.
        if (!connection.read(size, chunk) || !connection.read(2, end))
            return false;
        body += chunk;
    }
}

// The caller must ensure two bytes exist at `at`.
quint16 read16(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

// An IPP answer: the status, the request's number, the operation's
// attributes, then the groups added.
class IppAnswer {
public:
    // Writes IPP version 2.0, the status, and the request id echoed back. Then comes the operation
    // group, with charset and language first as IPP requires.
    IppAnswer(ipp_status_t status, const QByteArray& requestId, const QByteArray& message = {})
    {
        put16(0x0200);
        put16(quint16(status));
        bytes_ += requestId;
        group(IPP_TAG_OPERATION);
        add(IPP_TAG_CHARSET, "attributes-charset", "utf-8");
        add(IPP_TAG_LANGUAGE, "attributes-natural-language", "en");
        if (!message.isEmpty())
            add(IPP_TAG_TEXT, "status-message", message);
    }

    void group(ipp_tag_t tag) { bytes_.append(char(tag)); }

    // Writes the tag byte, a 16-bit name length, the name, a 16-bit value length and the value.
    // Lengths are cut to 16 bits.
    void add(ipp_tag_t tag, const QByteArray& name, const QByteArray& value)
    {
        bytes_.append(char(tag));
        put16(quint16(name.size()));
        bytes_ += name;
        put16(quint16(value.size()));
        bytes_ += value;
    }

    // Writes the value as four big-endian bytes, so 3 becomes 00 00 00 03.
    void addInteger(ipp_tag_t tag, const QByteArray& name, qint32 value)
    {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        add(tag, name, bytes);
    }

    // Appends the end tag; call it once, after the last group.
    QByteArray finish()
    {
        bytes_.append(char(IPP_TAG_END));
        return bytes_;
    }

private:
    void put16(quint16 value)
    {
        char bytes[2];
        qToBigEndian(value, bytes);
        bytes_.append(bytes, 2);
    }

    QByteArray bytes_;
};

// The attributes CUPS gives for a raw local queue.
void addPrinterAttributes(IppAnswer& answer, const QString& name, bool acceptsJobs)
{
    const QByteArray printer = name.toUtf8();
    answer.group(IPP_TAG_PRINTER);
    // printerNamed recovers the name from this URI by taking the text after its last "/printers/".
    answer.add(IPP_TAG_URI, "printer-uri-supported", "ipp://localhost/printers/" + printer);
    answer.add(IPP_TAG_NAME, "printer-name", printer);
    answer.add(IPP_TAG_URI, "device-uri", "file:/dev/null");
    answer.add(IPP_TAG_TEXT, "printer-info", printer);
    answer.add(IPP_TAG_TEXT, "printer-location", {});
    answer.add(IPP_TAG_TEXT, "printer-make-and-model", "Local Raw Printer");
    answer.addInteger(IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    answer.add(IPP_TAG_KEYWORD, "printer-state-reasons", "none");
    // An IPP boolean is a single byte, 1 or 0.
    answer.add(IPP_TAG_BOOLEAN, "printer-is-accepting-jobs", QByteArray(1, acceptsJobs ? '\1' : '\0'));
    answer.addInteger(IPP_TAG_ENUM, "printer-type", CUPS_PRINTER_BW);
}

// The operation, its attributes and the document that follows them.
bool parseIpp(const QByteArray& body, PrivatePrintService::Request& request)
{
    // Needs the 8-byte header (version, operation, request id) plus at least one tag. The version
    // bytes are not checked.
    if (body.size() < 9)
        return false;
    request.operation = read16(body, 2);
    request.requestId = body.mid(4, 4);
    qsizetype at = 8;
    while (at < body.size()) {
        const auto tag = quint8(body.at(at++));
        if (tag == IPP_TAG_END) {
            request.document = body.mid(at);
            return true;
        }
        // Tags below this value are delimiters that open a group and carry no name or value. The
        // end tag was handled above.
        if (tag < IPP_TAG_UNSUPPORTED_VALUE)
            continue; // the start of a group
        if (at + 2 > body.size())
            return false;
        const quint16 nameSize = read16(body, at);
        // Checks that the name and the value-length field both fit before reading them.
        if (at + 2 + nameSize + 2 > body.size())
            return false;
        const QByteArray name = body.mid(at + 2, nameSize);
        at += 2 + nameSize;
        const quint16 valueSize = read16(body, at);
        if (at + 2 + valueSize > body.size())
            return false;
        // Extra values of a set come with an empty name. Those, and repeated names, are skipped,
        // so only each attribute's first value is kept.
        if (!name.isEmpty() && !request.attributes.contains(name))
            request.attributes.insert(name, body.mid(at + 2, valueSize));
        at += 2 + valueSize;
    }
    // Running out of bytes before the end tag means a malformed body.
    return false;
}

// The HTTP request on `connection`, its IPP parsed when it is a POST.
bool readRequest(Connection& connection, PrivatePrintService::Request& request)
{
    QByteArray line;
    // Skips blank lines, such as a stray CRLF left between requests.
    do {
        if (!connection.readLine(line))
            return false;
    } while (line.isEmpty());
    request.method = line.split(' ').value(0);
    qint64 length = 0;
    bool chunked = false;
    bool expectsContinue = false;
    for (;;) {
        if (!connection.readLine(line))
            return false;
        if (line.isEmpty())
            break;
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        // Values are lowercased, so "Chunked" matches. An unparsable Content-Length reads as 0.
        const QByteArray value = line.mid(colon + 1).trimmed().toLower();
        if (name == "content-length")
            length = value.toLongLong();
        else if (name == "transfer-encoding")
            chunked = value.contains("chunked");
        else if (name == "expect")
            expectsContinue = value == "100-continue";
    }
    // A client sending this header waits for the interim answer before it sends the body.
    if (expectsContinue)
        connection.write("HTTP/1.1 100 Continue\r\n\r\n");
    QByteArray body;
    if (!readBody(connection, length, chunked, body))
        return false;
    // Non-POST requests succeed unparsed; serve answers them with 404.
    return request.method != "POST" || parseIpp(body, request);
}

// The printer a request names by its URI (".../printers/<name>").
QString printerNamed(const QByteArray& uri)
{
    const QByteArray marker = "/printers/";
    const qsizetype at = uri.lastIndexOf(marker);
    return at < 0 ? QString() : QString::fromUtf8(uri.mid(at + marker.size()));
}

} // namespace

PrivatePrintService::PrivatePrintService()
{
    // Records whether the variable was set, apart from its value, so the destructor can tell
    // "unset" from "empty".
    serverWasSet_ = qEnvironmentVariableIsSet("CUPS_SERVER");
    serverBefore_ = qgetenv("CUPS_SERVER");
    socketPath_ = QFile::encodeName(folder_.filePath(QStringLiteral("cups.sock")));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating zero, which the zeroed address supplies. A
    // path that is too long leaves listening() false.
    if (!folder_.isValid() || size_t(socketPath_.size()) >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, socketPath_.constData(), size_t(socketPath_.size()));
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        return;
    // On any failure listener_ goes back to -1, so listening() reports false and stop() does
    // nothing.
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 16) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
        ::close(listener_);
        listener_ = -1;
        return;
    }
    // The variable is set before the acceptor starts, so clients made from now on find this
    // socket.
    qputenv("CUPS_SERVER", socketPath_);
    // The library keeps, per thread, where its service is and a connection
    // to it: this thread asks again (new threads read CUPS_SERVER anyway).
    cupsSetServer(nullptr);
    // Started last, once every member the acceptor reads is ready.
    acceptor_ = std::thread([this] { acceptConnections(); });
}

PrivatePrintService::~PrivatePrintService()
{
    // Threads are stopped before the variable is restored and before members such as folder_ are
    // destroyed.
    stop();
    if (serverWasSet_)
        qputenv("CUPS_SERVER", serverBefore_);
    else
        qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

// Replaces the answer of a printer with the same name. The lock is needed because serving threads
// read printers_.
void PrivatePrintService::addPrinter(const QString& name, Answer answer)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    printers_.insert(name, answer);
}

void PrivatePrintService::removePrinter(const QString& name)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    printers_.remove(name);
}

// Runs once, guarded by listener_. The acceptor is woken and joined first, so no thread or
// connection is added afterwards. Sockets are shut down, not closed, before the joins, so no
// descriptor number is reused while a thread still reads it.
void PrivatePrintService::stop()
{
    if (listener_ < 0)
        return;
    stopping_ = true;
    const char wake = 0;
    // One byte on the pipe makes the acceptor's poll return.
    while (::write(wake_[1], &wake, 1) < 0 && errno == EINTR) {
    }
    acceptor_.join();
    ::close(listener_);
    listener_ = -1;
    ::unlink(socketPath_.constData());
    std::vector<std::thread> servers;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const int connection : connections_)
            ::shutdown(connection, SHUT_RDWR);
        servers.swap(servers_);
    }
    for (std::thread& server : servers)
        server.join();
    // Read without the lock: the acceptor has been joined, so nothing adds to the list any more.
    for (const int connection : connections_)
        ::close(connection);
    connections_.clear();
    ::close(wake_[0]);
    ::close(wake_[1]);
}

QList<QByteArray> PrivatePrintService::documents() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return documents_;
}

QList<QMap<QByteArray, QByteArray>> PrivatePrintService::jobAttributes() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return jobAttributes_;
}

int PrivatePrintService::cancelledJobs() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return jobsCancelled_;
}

void PrivatePrintService::acceptConnections()
{
    for (;;) {
        pollfd waiting[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(waiting, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The wake pipe or the flag ends the loop even while a connection is pending.
        if (waiting[1].revents != 0 || stopping_)
            return;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        const std::lock_guard<std::mutex> lock(mutex_);
        connections_.push_back(connection);
        // Each connection gets its own thread, kept in servers_ so stop() can join it.
        servers_.emplace_back([this, connection] { serve(connection); });
    }
}

void PrivatePrintService::serve(int socket)
{
    Connection connection(socket);
    for (;;) {
        Request request;
        // The flag is checked between requests. A closed peer or a malformed request ends the
        // thread, but the socket stays open until stop() closes it.
        if (stopping_ || !readRequest(connection, request))
            return;
        if (request.method != "POST") {
            connection.write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            continue;
        }
        const QByteArray ipp = answer(request);
        // The response carries Content-Length without closing the connection, so the client can
        // send its next request on it.
        connection.write("HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: "
                         + QByteArray::number(ipp.size()) + "\r\n\r\n" + ipp);
    }
}

QByteArray PrivatePrintService::answer(const Request& request)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    // The printer comes from the request's first printer-uri value. An unknown name is not added
    // to printers_.
    const QString name = printerNamed(request.attributes.value("printer-uri"));
    const bool known = printers_.contains(name);
    const Answer printer = printers_.value(name);
    const QByteArray& id = request.requestId;
    const auto notFound = [&id] {
        return IppAnswer(IPP_STATUS_ERROR_NOT_FOUND, id, "The printer or class does not exist.").finish();
    };
    switch (request.operation) {
    case IPP_OP_CUPS_GET_DEFAULT:
        return IppAnswer(IPP_STATUS_ERROR_NOT_FOUND, id, "No default destination.").finish();
    case IPP_OP_CUPS_GET_PRINTERS: {
        IppAnswer answer(IPP_STATUS_OK, id);
        // QMap iterates in name order, so printers are listed alphabetically.
        for (auto it = printers_.cbegin(); it != printers_.cend(); ++it)
            addPrinterAttributes(answer, it.key(), it.value() != Answer::RefuseJobs);
        return answer.finish();
    }
    case IPP_OP_GET_PRINTER_ATTRIBUTES: {
        if (!known)
            return notFound();
        IppAnswer answer(IPP_STATUS_OK, id);
        addPrinterAttributes(answer, name, printer != Answer::RefuseJobs);
        return answer.finish();
    }
    case IPP_OP_CREATE_JOB: {
        if (!known)
            return notFound();
        if (printer == Answer::RefuseJobs) {
            return IppAnswer(IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, id,
                             "Destination \"" + name.toUtf8() + "\" is not accepting jobs.")
                .finish();
        }
        // Job ids start at 1 and count over the service's life; refused creations take no id.
        const int job = ++jobsCreated_;
        jobAttributes_.append(request.attributes);
        IppAnswer answer(IPP_STATUS_OK, id);
        answer.group(IPP_TAG_JOB);
        answer.addInteger(IPP_TAG_INTEGER, "job-id", job);
        answer.add(IPP_TAG_URI, "job-uri", "ipp://localhost/jobs/" + QByteArray::number(job));
        answer.addInteger(IPP_TAG_ENUM, "job-state", IPP_JSTATE_PENDING);
        return answer.finish();
    }
    case IPP_OP_SEND_DOCUMENT:
        if (!known)
            return notFound();
        if (printer == Answer::RefuseDocument) {
            return IppAnswer(IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, id, "Unsupported document-format.")
                .finish();
        }
        // The document is not recorded in this case, nor when it is refused.
        if (printer == Answer::SubstituteForDocument)
            return IppAnswer(IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, id).finish();
        documents_.append(request.document);
        return IppAnswer(IPP_STATUS_OK, id).finish();
    case IPP_OP_CANCEL_JOB:
        // Counted for any printer and any job id, known or not.
        ++jobsCancelled_;
        return IppAnswer(IPP_STATUS_OK, id).finish();
    default:
        return IppAnswer(IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED, id).finish();
    }
}

} // namespace orlev::test
