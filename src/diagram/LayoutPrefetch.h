#pragma once

#include "model/Handelse.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace orlev {

// The layout and the margins visit every event's group in order, and a
// large analysis does not stay in the processor's caches between two
// changes: each element is then a wait on main memory. Walking the events
// in order, this asks the processor to fetch the groups a few events
// ahead, in stages (the event, then what it points to, then its top-level
// causes), so the waits overlap. It changes no value.
class LayoutPrefetch {
public:
    explicit LayoutPrefetch(const std::vector<std::unique_ptr<Handelse>>& events) : events_(events) {}

    // Called as the walk reaches event `index`.
    void ahead(std::size_t index) const;

private:
    const std::vector<std::unique_ptr<Handelse>>& events_;
};

} // namespace orlev
