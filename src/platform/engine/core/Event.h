#pragma once
// Multicast callbacks: handlers run in the order added; adding or removing during a raise is safe.
// A handler lives as long as its Subscription, as long as its owner object, or (AddPermanent) as
// long as the event. Routines can co_await an event to resume after its next raise.
#include <algorithm>
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/core/Object.h"

namespace plat {

class Subscription;

// The part of an event a subscription talks to, whatever the event's arguments.
class EventBase {
public:
    EventBase() = default;
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;

protected:
    friend class Subscription;
    virtual ~EventBase() = default;
    virtual void Unsubscribe(int token) = 0;
    virtual void Rebind(int token, Subscription* sub) = 0;
    static void Orphan(Subscription* sub);
    static void Retarget(Subscription* sub, EventBase* event);
    static Subscription Make(EventBase* event, int token);
};

// Removes its handler when destroyed or reset. Move-only; outliving the event is fine.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept : event_(o.event_), token_(o.token_) {
        o.event_ = nullptr;
        if (event_) event_->Rebind(token_, this);
    }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            event_ = o.event_;
            token_ = o.token_;
            o.event_ = nullptr;
            if (event_) event_->Rebind(token_, this);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (event_) {
            EventBase* e = event_;
            event_ = nullptr;
            e->Unsubscribe(token_);
        }
    }
    // True while the handler is on an event that still exists.
    bool active() const { return event_ != nullptr; }

private:
    friend class EventBase;
    Subscription(EventBase* e, int token) : event_(e), token_(token) {}
    EventBase* event_ = nullptr;
    int token_ = 0;
};

inline void EventBase::Orphan(Subscription* sub) {
    sub->event_ = nullptr;
}
inline void EventBase::Retarget(Subscription* sub, EventBase* event) {
    sub->event_ = event;
}
inline Subscription EventBase::Make(EventBase* event, int token) {
    return Subscription(event, token);
}

template <class... Args>
class Event final : public EventBase {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Moving takes the handlers along; their subscriptions follow. Not during a raise.
    Event(Event&& o) noexcept : EventBase() { Take(o); }
    Event& operator=(Event&& o) noexcept {
        if (this != &o) {
            OrphanAll();
            Take(o);
        }
        return *this;
    }
    ~Event() override { OrphanAll(); }

    // The handler runs until the returned subscription goes.
    Subscription Add(Handler handler) {
        const int token = Push(std::move(handler), Ref<Object>(), false);
        Subscription sub = Make(this, token);
        Rebind(token, &sub);
        return sub;
    }
    // The handler runs while the owner lives; a raise after the owner is gone drops it.
    void Add(Ref<Object> owner, Handler handler) { Push(std::move(handler), owner, true); }
    // The handler runs for as long as the event exists.
    void AddPermanent(Handler handler) { Push(std::move(handler), Ref<Object>(), false); }

    void Clear() {
        for (auto* list : {&slots_, &pending_}) {
            for (auto& s : *list) Drop(s);
        }
        if (depth_ == 0) Compact();
    }

    int Count() const {
        int n = 0;
        for (auto* list : {&slots_, &pending_}) {
            for (auto& s : *list) n += Live(s) ? 1 : 0;
        }
        return n;
    }
    bool empty() const { return Count() == 0; }

    // A failing handler is logged and ends this raise; false when that happened.
    bool Raise(Args... args) {
        ++depth_;
        bool ok = true;
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].removed) continue;
            if (slots_[i].owned && !slots_[i].owner.get()) {
                Drop(slots_[i]);
                continue;
            }
            try {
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
        if (--depth_ == 0 && (dirty_ || !pending_.empty())) Compact();
        return ok;
    }
    bool operator()(Args... args) { return Raise(args...); }

    // co_await on an event: resumes after the next raise with its arguments (decayed copies:
    // nothing, one value, or a tuple). The wait ends with the routine, handler included.
    class Awaiter {
    public:
        using Stored = std::tuple<std::decay_t<Args>...>;
        explicit Awaiter(Event& e) : event_(&e) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> h) {
            sub_ = event_->Add([this](Args... a) {
                if (value_) return;
                value_.emplace(a...);
                fired_ = true;
                sub_.Reset();
            });
            h.promise().WaitForSignal(&fired_);
        }
        auto await_resume() {
            if constexpr (sizeof...(Args) == 0) {
                return;
            } else if constexpr (sizeof...(Args) == 1) {
                return std::get<0>(std::move(*value_));
            } else {
                return std::move(*value_);
            }
        }

    private:
        Event* event_;
        Subscription sub_;
        std::optional<Stored> value_;
        bool fired_ = false;
    };
    Awaiter operator co_await() { return Awaiter(*this); }

private:
    struct Slot {
        int token;
        Handler fn;
        Ref<Object> owner;
        Subscription* sub;
        bool owned;
        bool removed;
    };

    void OrphanAll() {
        for (auto* list : {&slots_, &pending_}) {
            for (auto& s : *list) {
                if (s.sub) Orphan(s.sub);
            }
        }
    }
    void Take(Event& o) {
        o.Compact();
        slots_ = std::move(o.slots_);
        pending_.clear();
        next_ = o.next_;
        depth_ = 0;
        removed_ = 0;
        dirty_ = false;
        o.slots_.clear();
        for (auto& s : slots_) {
            if (s.sub) Retarget(s.sub, this);
        }
    }
    int Push(Handler handler, Ref<Object> owner, bool owned) {
        const int token = next_++;
        // Added during a raise: joins after it, so the slots being walked never move.
        (depth_ > 0 ? pending_ : slots_)
            .push_back(Slot{token, std::move(handler), owner, nullptr, owned, false});
        return token;
    }
    static bool Live(const Slot& s) { return !s.removed && (!s.owned || s.owner.get()); }
    void Drop(Slot& s) {
        if (s.removed) return;
        s.removed = true;
        if (s.sub) Orphan(s.sub);
        s.sub = nullptr;
        dirty_ = true;
        ++removed_;
    }
    // Tokens only grow, and both lists keep the order they were added in, so each is sorted.
    Slot* Find(int token) {
        for (auto* list : {&slots_, &pending_}) {
            auto it = std::lower_bound(list->begin(), list->end(), token,
                                       [](const Slot& s, int t) { return s.token < t; });
            if (it != list->end() && it->token == token) return it->removed ? nullptr : &*it;
        }
        return nullptr;
    }
    void Unsubscribe(int token) override {
        Handler gone;
        if (Slot* s = Find(token)) {
            s->sub = nullptr;  // the subscription is already letting go
            Drop(*s);
            // Outside a raise the handler goes now, though its slot may stay a while.
            if (depth_ == 0) gone = std::move(s->fn);
        }
        // Slots are closed up once half of them are gone, so a thousand handlers leaving one
        // by one (a big scene torn down) cost one pass, not one pass each.
        if (depth_ == 0 && size_t(removed_) * 2 >= slots_.size()) Compact();
    }
    void Rebind(int token, Subscription* sub) override {
        if (Slot* s = Find(token)) s->sub = sub;
    }
    void Compact() {
        if (removed_ > 0) std::erase_if(slots_, [](const Slot& s) { return s.removed; });
        removed_ = 0;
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
    int removed_ = 0;  // slots dropped since the last compaction
    bool dirty_ = false;
};

}  // namespace plat
