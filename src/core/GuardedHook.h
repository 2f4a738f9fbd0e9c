#pragma once

#include <functional>
#include <mutex>
#include <utility>

namespace orlev {

// A function that one thread sets while another calls it: the hook a test
// puts into work the program does on a thread of its own. An empty one calls
// nothing.
template <typename... Arguments>
class GuardedHookOf {
public:
    void set(std::function<void(Arguments...)> hook)
    {
        const std::lock_guard<std::mutex> lock(guard_);
        hook_ = std::move(hook);
    }

    void call(Arguments... arguments) const
    {
        std::function<void(Arguments...)> hook;
        {
            const std::lock_guard<std::mutex> lock(guard_);
            hook = hook_;
        }
        if (hook)
            hook(arguments...);
    }

private:
    mutable std::mutex guard_;
    std::function<void(Arguments...)> hook_;
};

using GuardedHook = GuardedHookOf<>;

} // namespace orlev
