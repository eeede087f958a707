#pragma once
// Pointers kept in the order they joined, each item holding its own place (the int member Slot,
// -1 when on no roster), so joining, leaving and asking cost the same however many there are.
// Leaving leaves a hole that the next read of the whole list closes in one pass: a thousand
// leaving between two reads (a big scene torn down) cost one pass, not one each.
#include <vector>

namespace plat {

template <class T, int T::*Slot>
class Roster {
public:
    bool Contains(const T* p) const {
        const int i = p->*Slot;
        return i >= 0 && size_t(i) < items_.size() && items_[size_t(i)] == p;
    }
    // False when it was on already.
    bool Add(T* p) {
        if (Contains(p)) return false;
        // Holes are closed before the list would grow, so items that come and go every frame
        // (unread in between) allocate nothing once warm; a close that leaves the list crowded
        // makes room for a quarter more, so closes come at most once every quarter of its length.
        if (holes_ > 0 && items_.size() == items_.capacity()) {
            Close();
            if (items_.size() * 4 > items_.capacity() * 3) items_.reserve(items_.capacity() * 2);
        }
        p->*Slot = int(items_.size());
        items_.push_back(p);
        return true;
    }
    // False when it was not on.
    bool Remove(T* p) {
        const bool on = Contains(p);
        if (on) {
            items_[size_t(p->*Slot)] = nullptr;
            ++holes_;
        }
        p->*Slot = -1;
        return on;
    }
    // In joining order, without holes until one leaves: a walk during which items may leave
    // goes by index and skips nulls.
    const std::vector<T*>& items() const {
        Close();
        return items_;
    }
    size_t size() const { return items_.size() - holes_; }

private:
    void Close() const {
        if (holes_ == 0) return;
        size_t w = 0;
        for (T* p : items_) {
            if (!p) continue;
            p->*Slot = int(w);
            items_[w++] = p;
        }
        items_.resize(w);
        holes_ = 0;
    }

    mutable std::vector<T*> items_;
    mutable size_t holes_ = 0;
};

}  // namespace plat
