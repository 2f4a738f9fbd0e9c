#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace orlev::test {

// A print service of the test's own, which the print service's library (and
// Qt's print support through it) reaches instead of the system's, so a test
// needs none installed or running. It listens on a socket in a private
// folder, named to the library by CUPS_SERVER while the service lives, and
// answers over IPP, as CUPS does, the requests a print makes: the printers
// and their attributes, a job's creation, its document, its cancelling.
// Each printer takes jobs or refuses them as the test says; a printer can
// be removed and the service stopped while the program runs. It answers on
// threads of its own, since the library's calls block the thread that
// makes them until the answer has come.
class PrivatePrintService {
public:
    // What a printer does with a job.
    enum class Answer {
        Take,           // takes the job and its document
        RefuseJobs,     // is not accepting jobs (cupsreject)
        RefuseDocument, // takes the job, then refuses its document's format
        // Takes the job, then answers its document with a success that
        // ignored or substituted some of what was asked for.
        SubstituteForDocument,
    };

    PrivatePrintService();
    ~PrivatePrintService();
    PrivatePrintService(const PrivatePrintService&) = delete;
    PrivatePrintService& operator=(const PrivatePrintService&) = delete;

    bool listening() const { return listener_ >= 0; }

    void addPrinter(const QString& name, Answer answer = Answer::Take);
    void removePrinter(const QString& name);
    // Stops the service: its socket goes and every connection is closed.
    void stop();

    // The documents of the jobs taken, in order.
    QList<QByteArray> documents() const;
    // The attributes each job was made with (each one's first value), in order.
    QList<QMap<QByteArray, QByteArray>> jobAttributes() const;
    // How many jobs a client cancelled.
    int cancelledJobs() const;

    // A request as read from a connection.
    struct Request;

private:
    void acceptConnections();
    void serve(int connection);
    QByteArray answer(const Request& request);

    QTemporaryDir folder_;
    QByteArray socketPath_;
    QByteArray serverBefore_;
    bool serverWasSet_ = false;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::thread acceptor_;
    std::atomic<bool> stopping_{false};

    mutable std::mutex mutex_;
    QMap<QString, Answer> printers_;
    QList<QByteArray> documents_;
    QList<QMap<QByteArray, QByteArray>> jobAttributes_;
    int jobsCreated_ = 0;
    int jobsCancelled_ = 0;
    std::vector<int> connections_;
    std::vector<std::thread> servers_;
};

} // namespace orlev::test
