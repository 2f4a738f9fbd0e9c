#include "platform/PrintService.h"

#include <cups/cups.h>

namespace orlev::PrintService {

namespace {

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
    // here: "No such file or directory" when the service has stopped.
    if (status == IPP_STATUS_ERROR_INTERNAL)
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

} // namespace orlev::PrintService
