#include "platform/PrintService.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <QVariant>

#include <cups/cups.h>

namespace orlev::PrintService {

namespace {

// Where Qt's print support keeps the options it hands the print service
// with a job, as name and value in turn: a key of the print engine's own.
constexpr auto kServiceOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
const QString kPageSetOption = QStringLiteral("page-set");

// Leaves a failure of the library's own as this thread's last answer
// without asking the service anything (a job list asked for with nowhere
// to put it is refused on the spot). Any request the print then makes
// replaces it; if it is still there afterwards, nothing was handed over.
void forgetEarlierAnswers()
{
    cupsGetJobs2(CUPS_HTTP_DEFAULT, nullptr, nullptr, 0, CUPS_WHICHJOBS_ALL);
}

QString reasonFor(ipp_status_t status)
{
    // The library's own failures carry a system error text that misleads
    // here: "No such file or directory" when the service has stopped. An
    // answer that counts as success to the service, but substituted or
    // ignored part of the job, made the library cancel the job: its name
    // ("successful-ok-...") would tell the user the opposite of what
    // happened.
    if (status == IPP_STATUS_ERROR_INTERNAL || status < IPP_STATUS_REDIRECTION_OTHER_SITE)
        return {};
    return QString::fromUtf8(cupsLastErrorString());
}

} // namespace

PrintHandOver handOver(const std::function<bool()>& print)
{
    forgetEarlierAnswers();
    if (!print())
        return {};
    // A job is handed over in steps (create the job, send the document,
    // finish it); the library cancels the job when a step fails and keeps
    // that step's answer. Only a finished document leaves "successful-ok"
    // itself: an answer that substituted or ignored something made the
    // library cancel the job too.
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_OK)
        return {true, {}};
    return {false, reasonFor(status)};
}

PageSet takePageSet(QPrinter& printer)
{
    QPrintEngine* engine = printer.printEngine();
    QStringList options = engine->property(kServiceOptions).toStringList();
    PageSet chosen = PageSet::All;
    bool found = false;
    for (qsizetype at = 0; at + 1 < options.size();) {
        if (options.at(at) != kPageSetOption) {
            at += 2;
            continue;
        }
        const QString value = options.at(at + 1);
        if (value == QLatin1String("odd"))
            chosen = PageSet::Odd;
        else if (value == QLatin1String("even"))
            chosen = PageSet::Even;
        options.remove(at, 2);
        found = true;
    }
    if (found)
        engine->setProperty(kServiceOptions, options);
    return chosen;
}

} // namespace orlev::PrintService
