#pragma once
// The values of one state update, written by the owner in order and read back in that order.
#include <cstddef>

#include "platform/net/NetValue.h"

namespace plat {

class NetStream {
public:
    NetStream(NetArray& values, bool writing) : values_(values), writing_(writing) {
        if (writing) count_ = 0;
    }

    bool isWriting() const { return writing_; }
    bool isReading() const { return !writing_; }

    // Writing: reuses the slots of the last update, so a steady stream allocates nothing.
    template <class T>
    void SendNext(const T& v) {
        if (count_ < values_.size()) {
            values_[count_].v = v;
        } else {
            values_.emplace_back(v);
        }
        ++count_;
    }
    // Reading: false (and `out` untouched) when the next value is missing or of another type.
    template <class T>
    bool ReceiveNext(T& out) {
        if (next_ >= values_.size()) return false;
        const T* v = values_[next_].get<T>();
        if (!v) return false;
        out = *v;
        ++next_;
        return true;
    }
    size_t count() const { return writing_ ? count_ : values_.size(); }

private:
    NetArray& values_;
    bool writing_;
    size_t count_ = 0;
    size_t next_ = 0;
};

}  // namespace plat
