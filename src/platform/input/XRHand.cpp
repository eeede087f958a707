/*
 * Looks up and updates a hand's bones by a linear search on their exact names.
 */
#include "platform/input/XRHand.h"

namespace plat {

const XRBone* XRHand::FindBone(std::string_view name) const {
    for (const XRBone& b : bones) {
        if (b.name == name) return &b;
    }
    return nullptr;
}

void XRHand::SetBone(std::string_view name, Pose localPose) {
    for (XRBone& b : bones) {
        if (b.name == name) {
            b.localPose = localPose;
            return;
        }
    }
    // Growing the vector can invalidate pointers FindBone returned earlier.
    bones.push_back(XRBone{std::string(name), localPose});
}

}  // namespace plat
