#pragma once
// A free list of plain records, so that hot paths reuse records instead of allocating them.
#include <deque>
#include <vector>

template <class T>
class BasicPool {
public:
    // Room for twice the quantity, and that many spare records ready.
    void Populate(int quantity) {
        if (quantity <= 0) return;
        objects.reserve(objects.size() + size_t(quantity) * 2);
        for (int i = 0; i < quantity; ++i) objects.push_back(&storage_.emplace_back());
    }

    // The last spare record, or a new one when none is left.
    T* Spawn() {
        if (objects.empty()) return &storage_.emplace_back();
        T* r = objects.back();
        objects.pop_back();
        return r;
    }

    void Recycle(T* record) {
        if (record) objects.push_back(record);
    }

    // The stack of spare records.
    std::vector<T*> objects;

private:
    // Owns every record ever made; a deque keeps their addresses fixed as it grows.
    std::deque<T> storage_;
};
