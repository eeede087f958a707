#pragma once
// A map from a key to a list of values.
#include <map>
#include <vector>

template <class K, class V>
class MultiMap {
public:
    using Map = std::map<K, std::vector<V>>;

    void Add(const K& key, const V& value) { _dictionary[key].push_back(value); }

    // The key's list; a missing key gets an empty list, which is kept.
    std::vector<V>& operator[](const K& key) { return _dictionary[key]; }

    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(_dictionary.size());
        for (const auto& kv : _dictionary) keys.push_back(kv.first);
        return keys;
    }
    int Count() const { return int(_dictionary.size()); }
    bool ContainsKey(const K& key) const { return _dictionary.count(key) != 0; }

    // Key and list pairs, in key order.
    typename Map::iterator begin() { return _dictionary.begin(); }
    typename Map::iterator end() { return _dictionary.end(); }
    typename Map::const_iterator begin() const { return _dictionary.begin(); }
    typename Map::const_iterator end() const { return _dictionary.end(); }

private:
    Map _dictionary;
};
