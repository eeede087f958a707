#pragma once
// Small operations the whole game shares: value mapping, geometry, layers, random choice,
// delayed calls, Unix time, label texts and typed reads of network properties.
#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/Random.h"
#include "platform/math/Vector3.h"
#include "platform/net/PropertyTable.h"
#include "platform/render/ParticleSystem.h"

class MyUtils {
public:
    // Linear map from the source to the destination range, clamped to the destination ends.
    // A descending source range reverses both ranges together.
    static float MapInterval(float val, float srcMin, float srcMax, float dstMin, float dstMax);
    // Clamp; reversed bounds are swapped first.
    static float RestrictValue(float val, float srcMin, float srcMax);
    // Unsigned degrees between me's forward and the direction to the target.
    static float AngleToTarget(plat::Vector3 targetWorldPosition, const plat::Transform& me);
    static plat::Vector3 NearestPointOnLineSegment(plat::Vector3 lineStart, plat::Vector3 lineEnd,
                                                   plat::Vector3 pnt);
    // Nearest by squared distance; empty entries skipped; ties go to the first; null when none.
    static plat::GameObject* GetNearest(std::span<plat::GameObject* const> aObjects, plat::Vector3 position);
    static plat::GameObject* GetNearest(std::span<const plat::Ref<plat::GameObject>> aObjects,
                                        plat::Vector3 position);

    static void SetLayerRecursively(plat::GameObject* obj, int newLayer, bool skipIfRootMatches);
    // Bit i set when layer i collides with myLayer in the physics layer matrix: the mask for
    // queries that must hit what this layer would hit.
    static int GetCollideMask(int myLayer);
    static void DestroyChildren(plat::Transform* transform);
    static void SetEmissionRate(plat::ParticleSystem* particleSystem, float emissionRate);
    static std::string GetPath(const plat::Transform* current);
    // The first descendant named `name`, depth first; null when none (or `t` is null).
    static plat::Transform* FindDeep(plat::Transform* t, std::string_view name);
    static std::string GetPath(const plat::Component* component);
    // Calls f once after delay seconds of game time, unless the component's object is
    // deactivated or destroyed first.
    static void Invoke(plat::Component* component, std::function<void()> f, float delay);

    // A uniformly chosen element; the type's default for an empty array.
    template <class T>
    static T RandomInArray(std::span<const T> a) {
        if (a.empty()) return T{};
        return a[size_t(plat::Random::Range(0, int(a.size())))];
    }
    template <class T>
    static T RandomInArray(const std::vector<T>& a) {
        return RandomInArray(std::span<const T>(a));
    }

    // A uniformly chosen element; an empty list raises std::out_of_range.
    template <class T>
    static T RandomInList(const std::vector<T>& l) {
        return l.at(size_t(plat::Random::Range(0, int(l.size()))));
    }

    // A uniformly chosen key, in enumeration order; an empty map raises std::out_of_range.
    template <class Map>
    static typename Map::key_type RandomInDictionary(const Map& d) {
        if (d.empty()) throw std::out_of_range("No entries in dictionary so can't pick one at random");
        auto it = d.begin();
        std::advance(it, plat::Random::Range(0, int(d.size())));
        return it->first;
    }

    // A value between the two members, both included.
    template <class E>
    static E RandomRange(E begin, E end) {
        static_assert(std::is_enum_v<E>);
        using U = std::underlying_type_t<E>;
        static_assert(sizeof(U) < sizeof(int) || std::is_same_v<U, int>, "values must fit an int");
        return static_cast<E>(RandomInclusive(int(begin), int(end)));
    }

    // Fisher-Yates drawing from `rng`, or from the world's generator: a seeded world shuffles
    // the same way on every run.
    template <class T>
    static void Shuffle(std::span<T> array, plat::Rng& rng) {
        if (array.size() < 2) return;
        for (size_t i = array.size() - 1; i >= 1; --i) {
            const size_t j = size_t(rng.Range(0, int(i) + 1));
            using std::swap;
            swap(array[i], array[j]);
        }
    }
    template <class T>
    static void Shuffle(std::span<T> array) {
        Shuffle(array, plat::Random::generator());
    }
    template <class T>
    static void Shuffle(std::vector<T>& array, plat::Rng& rng) {
        Shuffle(std::span<T>(array), rng);
    }
    template <class T>
    static void Shuffle(std::vector<T>& array) {
        Shuffle(std::span<T>(array));
    }

    static std::chrono::sys_seconds FromUnixTime(int64_t unixTime);
    // Whole seconds since the epoch, to the nearest second (halves to even).
    template <class D>
    static int64_t ToUnixTime(std::chrono::sys_time<D> date) {
        using P = typename D::period;
        static_assert(!std::chrono::treat_as_floating_point_v<typename D::rep>);
        if constexpr (P::num == 1 && P::den > 1) {
            // In whole ticks, so that no step can overflow near the ends of the range.
            const int64_t perSecond = P::den;
            const int64_t ticks = int64_t(date.time_since_epoch().count());
            int64_t q = ticks / perSecond, r = ticks % perSecond;
            if (r < 0) {
                r += perSecond;
                --q;
            }
            if (r > perSecond - r || (r == perSecond - r && (q & 1) != 0)) ++q;
            return q;
        } else {
            return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
        }
    }

    // "JoinedTeam" -> "Joined Team", "A1B" -> "A 1 B".
    static std::string ToLabelFormat(std::string_view s);
    // A room or player property read as T: false when absent (value untouched). A value of
    // another type, written by some other peer, is logged and read as absent.
    template <class T>
    static bool TryGetHashtableValue(const plat::PropertyTable& ht, std::string_view key, T& value) {
        auto it = ht.find(key);
        if (it == ht.end()) return false;
        if constexpr (std::is_enum_v<T>) {
            if (const int* v = std::get_if<int>(&it->second)) {
                value = static_cast<T>(*v);
                return true;
            }
        } else {
            if (const T* v = std::get_if<T>(&it->second)) {
                value = *v;
                return true;
            }
        }
        ReportPropertyType(key, it->second);
        return false;
    }

private:
    static int RandomInclusive(int a, int b);
    static void ReportPropertyType(std::string_view key, const plat::PropertyValue& stored);
};
