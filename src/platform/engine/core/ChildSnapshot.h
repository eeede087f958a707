#pragma once
#include <algorithm>
#include <vector>

namespace plat {

class Transform;

// A copy of a child list, on the stack for the usual handful of children, so that hooks may
// reparent children while the walk goes on without every walk allocating.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const std::vector<Transform*>& children) : n_(children.size()) {
        if (n_ <= kInline) {
            std::copy(children.begin(), children.end(), inline_);
            data_ = inline_;
        } else {
            heap_ = children;
            data_ = heap_.data();
        }
    }
    Transform* const* begin() const { return data_; }
    Transform* const* end() const { return data_ + n_; }

private:
    static constexpr size_t kInline = 16;
    Transform* inline_[kInline];
    std::vector<Transform*> heap_;
    Transform* const* data_ = nullptr;
    size_t n_;
};
}  // namespace plat
