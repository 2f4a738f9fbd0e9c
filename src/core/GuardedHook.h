#pragma once

#include <functional>
#include <mutex>
#include <utility>

namespace orlev {

// A function that one thread sets while another calls it: the hook a test
// puts into work the program does on a thread of its own. An empty one calls
// nothing.
class GuardedHook {
public:
    void set(std::function<void()> hook)
    {
        const std::lock_guard<std::mutex> lock(guard_);
        hook_ = std::move(hook);
    }

    void call() const
    {
        std::function<void()> hook;
        {
            const std::lock_guard<std::mutex> lock(guard_);
            hook = hook_;
        }
        if (hook)
            hook();
    }

private:
    mutable std::mutex guard_;
    std::function<void()> hook_;
};

} // namespace orlev
