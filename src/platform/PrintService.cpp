#include "platform/PrintService.h"

#include <QPageRanges>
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

PageSet asChosen(PageSet stored, QPrinter& printer)
{
    // The desktop's print dialog expects a program to print only the pages
    // of its range, the job's first page being the range's first: where that
    // page is even, the job's odd pages are the document's even ones, and the
    // dialog stores the opposite of the set the user chose. The whole
    // analysis is printed here, counted from its first page, so the choice is
    // turned back; the range, which nothing here follows, is let go.
    const bool evenFirstPage = printer.printRange() == QPrinter::PageRange && printer.fromPage() % 2 == 0;
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges({});
    if (!evenFirstPage || stored == PageSet::All)
        return stored;
    return stored == PageSet::Odd ? PageSet::Even : PageSet::Odd;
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
    PageSet stored = PageSet::All;
    bool found = false;
    for (qsizetype at = 0; at + 1 < options.size();) {
        if (options.at(at) != kPageSetOption) {
            at += 2;
            continue;
        }
        const QString value = options.at(at + 1);
        if (value == QLatin1String("odd"))
            stored = PageSet::Odd;
        else if (value == QLatin1String("even"))
            stored = PageSet::Even;
        options.remove(at, 2);
        found = true;
    }
    if (found)
        engine->setProperty(kServiceOptions, options);
    return asChosen(stored, printer);
}

QString jobName(const QString& title)
{
    QString name = title;
    for (QChar& c : name) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return name;
}

} // namespace orlev::PrintService
