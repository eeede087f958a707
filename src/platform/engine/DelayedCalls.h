#pragma once
// Delayed and repeating calls by name (Invoke, InvokeRepeating). A call lives until it is
// cancelled or its owner is destroyed; deactivation does not stop it. Each owner's calls form a
// list of their own, so cancelling an owner's calls never walks the rest.
#include <string_view>
#include <vector>

namespace plat {

class Component;
struct Clock;
struct Method;

class DelayedCalls {
public:
    // Checks the name against the owner's methods first: a call that could never run is an error
    // now, naming the type and the methods it has.
    bool Schedule(Component* owner, std::string_view method, double due, float rate);
    void Cancel(Component* owner, std::string_view method);  // empty name: all of the owner's
    bool IsPending(const Component* owner, std::string_view method) const;
    // Runs the calls due at `now`; calls scheduled while running wait for the next frame.
    void Run(double now);
    size_t Count() const { return entries_.size() - free_.size(); }
    void Clear();

private:
    struct Entry {
        Component* owner = nullptr;  // null: free slot
        const Method* method = nullptr;
        double due = 0;
        float rate = -1;           // < 0: once
        int prev = -1, next = -1;  // the owner's list
    };
    void Free(int i);

    std::vector<Entry> entries_;
    std::vector<int> free_;
};

}  // namespace plat
