#pragma once

#include <QString>

#include <functional>

class QPrinter;

namespace orlev {

// What became of a print on a printer of the system's print service.
struct PrintHandOver {
    // The print was drawn whole and the print service took it as a job.
    bool taken = false;
    // Why the print service did not take it, in its own words; empty when
    // the print was not drawn whole or the service gave no reason worth
    // showing (its library's own failures, such as a service that cannot be
    // reached or a printer it no longer has, come as a bare system error).
    QString reason;
};

namespace PrintService {

// Which of a print's pages go on paper, as the print dialog's Page Set
// names them: counted from the first page of one copy.
enum class PageSet { All, Odd, Even };

// Takes the print dialog's Page Set out of the options `printer` hands to
// the print service, and returns it as the user chose it, counted from the
// first page whatever the dialog's page range holds (the range is let go).
// The program prints each page as often as the copies asked for itself
// (1, 1, 2, 2, ...): the service, applying the choice to that sequence,
// would pick every other sheet of it instead of the pages the choice names,
// so the program applies it itself.
PageSet takePageSet(QPrinter& printer);

// `title` as a name the print service accepts for a job: a job's name may
// hold no control character, so each (a line break, a tab) becomes a space.
QString jobName(const QString& title);

// Runs `print`, which draws a print on a printer of the print service and
// ends the printer (Qt's print support hands the job over as the printer
// ends, and goes on whatever the service answered), then asks the print
// service's library how that hand-over went. The library keeps its last
// answer per thread: `print` must end the printer on the calling thread.
PrintHandOver handOver(const std::function<bool()>& print);

} // namespace PrintService
} // namespace orlev
