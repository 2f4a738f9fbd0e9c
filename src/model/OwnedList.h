#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace orlev {

class QUORObjekt;

// The owned child lists of the element tree (causes, sub-causes, text
// boxes): append an element and make `owner` its parent, returning its
// index; or take one out again, handing ownership to the caller and
// clearing its owner link (an element out of the tree has no parent).
template <typename T>
int appendOwned(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item, QUORObjekt* owner)
{
    if (!item)
        return -1;
    item->parent = owner;
    list.push_back(std::move(item));
    return static_cast<int>(list.size()) - 1;
}

template <typename T>
std::unique_ptr<T> takeOwned(std::vector<std::unique_ptr<T>>& list, const T* item)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [item](const std::unique_ptr<T>& p) { return p.get() == item; });
    if (it == list.end())
        return nullptr;
    std::unique_ptr<T> taken = std::move(*it);
    list.erase(it);
    taken->parent = nullptr;
    return taken;
}

// The hit test of a list drawn in its order, the later elements over the
// earlier: the first hit from the last element back, or none.
template <typename T>
QUORObjekt* lastDrawnHit(const std::vector<std::unique_ptr<T>>& list, int x, int y)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (QUORObjekt* hit = (*it)->PointInsideMe(x, y))
            return hit;
    }
    return nullptr;
}

} // namespace orlev
