/*
 * Builds layer masks by looking each name up and OR-ing its bit into the result, so repeated names
 * do no harm and an empty list gives 0. The remaining lookups pass straight through to Layers and
 * Physics.
 */
#include "platform/physics/LayerMask.h"

#include "platform/engine/core/Layers.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics.h"

namespace plat {
namespace {

int MaskOf(std::string_view name) {
    const int layer = Layers::NameToLayer(name);
    if (layer < 0) {
        Log::Warning("LayerMask: unknown layer name '" + std::string(name) + "'");
        return 0;
    }
    // Layer 3 gives 8; the shift is unsigned so that layer 31 can use the top bit.
    return int(1u << layer);
}

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) mask |= MaskOf(n);
    return mask;
}

int LayerMask::GetMask(std::span<const std::string> names) {
    int mask = 0;
    for (const std::string& n : names) mask |= MaskOf(n);
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }

const std::string& LayerMask::LayerToName(int layer) { return Layers::LayerToName(layer); }

int LayerMask::GetCollideMask(int layer) { return Physics::GetLayerCollisionMask(layer); }

}  // namespace plat
