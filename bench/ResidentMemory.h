#pragma once

namespace orlev {

// The process's resident memory now and at its peak, in MB (MiB), as the
// kernel counts it (/proc/self/status).
struct Resident {
    double now = 0;
    double peak = 0;
};

Resident resident();

// Starts the peak afresh from what is resident now (Linux's clear_refs), so
// the next peak read is that of what runs from here on; false where the
// kernel does not let it be reset.
bool restartPeakResident();

} // namespace orlev
