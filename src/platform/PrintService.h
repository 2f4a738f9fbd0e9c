#pragma once

#include <QString>

#include <functional>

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

// Runs `print`, which draws a print on a printer of the print service and
// ends the printer (Qt's print support hands the job over as the printer
// ends, and goes on whatever the service answered), then asks the print
// service's library how that hand-over went. The library keeps its last
// answer per thread: `print` must end the printer on the calling thread.
PrintHandOver handOver(const std::function<bool()>& print);

} // namespace PrintService
} // namespace orlev
