/*
 * Gives bounded access to the contacts of a collision, copying them out so that callers may keep
 * them after the callback.
 */
#include "platform/physics/Collision.h"

#include <algorithm>

namespace plat {

ContactPoint Collision::GetContact(int i) const {
    if (i < 0 || size_t(i) >= contacts.size()) return ContactPoint{};
    return contacts[size_t(i)];
}

int Collision::GetContacts(std::span<ContactPoint> out) const {
    const size_t n = std::min(out.size(), contacts.size());
    std::copy_n(contacts.begin(), n, out.begin());
    return int(n);
}

}  // namespace plat
