#include "diagram/LayoutPrefetch.h"

#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Orsak.h"

namespace orlev {

namespace {

// How far ahead of the walk each stage works: the event object first, then
// the objects it points to once it has arrived, then its top-level causes,
// their lists of sub-causes and those sub-causes, each stage reading only
// what an earlier one fetched.
constexpr std::size_t kEventAhead = 20;
constexpr std::size_t kAttachmentsAhead = 10;
constexpr std::size_t kCausesAhead = 5;
constexpr std::size_t kCauseRowsAhead = 2;
constexpr std::size_t kSubCausesAhead = 1;
constexpr std::size_t kLine = 64;

void fetch(const void* address, std::size_t size)
{
#if defined(__GNUC__) || defined(__clang__)
    const char* bytes = static_cast<const char*>(address);
    for (std::size_t offset = 0; offset < size; offset += kLine)
        __builtin_prefetch(bytes + offset);
#else
    (void)address;
    (void)size;
#endif
}

template <typename T>
void fetchObject(const T* element)
{
    if (element)
        fetch(element, sizeof(T));
}

template <typename T>
void fetchArray(const std::vector<T>& items)
{
    if (!items.empty())
        fetch(items.data(), items.size() * sizeof(T));
}

} // namespace

void LayoutPrefetch::ahead(std::size_t index) const
{
    const std::size_t count = events_.size();
    if (index + kEventAhead < count)
        fetchObject(events_[index + kEventAhead].get());
    if (index + kAttachmentsAhead < count) {
        const Handelse& event = *events_[index + kAttachmentsAhead];
        fetchObject(event.Avvikelsen.get());
        fetchObject(event.Barriaren.get());
        fetchArray(event.Orsaker);
        fetchArray(event.Fritexter);
    }
    if (index + kCausesAhead < count) {
        const Handelse& event = *events_[index + kCausesAhead];
        for (const auto& cause : event.Orsaker)
            fetchObject(cause.get());
        for (const auto& text : event.Fritexter)
            fetchObject(text.get());
    }
    if (index + kCauseRowsAhead < count) {
        for (const auto& cause : events_[index + kCauseRowsAhead]->Orsaker)
            fetchArray(cause->Orsaker);
    }
    if (index + kSubCausesAhead < count) {
        for (const auto& cause : events_[index + kSubCausesAhead]->Orsaker) {
            for (const auto& sub : cause->Orsaker)
                fetchObject(sub.get());
        }
    }
}

} // namespace orlev
