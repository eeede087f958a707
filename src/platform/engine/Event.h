/*
 * Keeps a list of handlers and calls them in turn with the same arguments. While a raise is
 * running, slots_ neither grows nor shrinks: new handlers wait in pending_ and removed ones are
 * only marked. Compact applies both kinds of change once the outermost raise has ended, which
 * depth_ tracks across nested raises.
 */
#pragma once
// Multicast callbacks: handlers run in the order added; adding or removing during a raise is safe.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace plat {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        int token = next_++;
        // Added during a raise: joins after it, so the slots being walked never move.
        (depth_ > 0 ? pending_ : slots_).push_back(Slot{token, std::move(handler), false});
        return token;
    }
    int operator+=(Handler handler) { return Add(std::move(handler)); }

    void Remove(int token) {
        for (auto* list : {&slots_, &pending_}) {
            for (auto& s : *list) {
                if (s.token == token && !s.removed) {
                    // Marking leaves the slot and its function in place, so a handler can remove
                    // itself while it runs.
                    s.removed = true;
                    dirty_ = true;
                }
            }
        }
        if (depth_ == 0) Compact();
    }

    void Clear() {
        for (auto& s : slots_) s.removed = true;
        for (auto& s : pending_) s.removed = true;
        dirty_ = true;
        if (depth_ == 0) Compact();
    }

    int Count() const {
        int n = 0;
        // Handlers waiting in pending_ count as well, though the raise in progress will not reach
        // them.
        for (auto& s : slots_) n += s.removed ? 0 : 1;
        for (auto& s : pending_) n += s.removed ? 0 : 1;
        return n;
    }
    bool empty() const { return Count() == 0; }

    // A failing handler is logged and ends this raise; false when that happened.
    bool Raise(Args... args) {
        ++depth_;
        bool ok = true;
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].removed) continue;
            try {
                // The arguments are passed on as they are, not moved, so a later handler still
                // gets its values.
                slots_[i].fn(args...);
            } catch (const std::exception& e) {
                Log::Exception(std::string("Exception in event handler: ") + e.what());
                ok = false;
                break;
            } catch (...) {
                Log::Exception("Exception in event handler");
                ok = false;
                break;
            }
        }
        // Reached after a failed handler too, because the catch blocks break instead of returning.
        // Otherwise depth_ would stay raised and Compact would not run again.
        if (--depth_ == 0 && (dirty_ || !pending_.empty())) Compact();
        return ok;
    }
    bool operator()(Args... args) { return Raise(args...); }

private:
    struct Slot {
        int token;
        Handler fn;
        bool removed;
    };
    void Compact() {
        std::erase_if(slots_, [](const Slot& s) { return s.removed; });
        // Appending after the surviving slots keeps the order in which handlers were added. A
        // handler added and removed within the same raise is dropped here without having run.
        for (auto& s : pending_) {
            if (!s.removed) slots_.push_back(std::move(s));
        }
        pending_.clear();
        dirty_ = false;
    }
    std::vector<Slot> slots_;
    std::vector<Slot> pending_;
    int next_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace plat
