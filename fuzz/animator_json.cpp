// Animator assets: any bytes either load or give errors, never a throw, a crash or undefined
// behaviour; an asset that loads also runs a few frames, conditions and events included.
#include <cstddef>
#include <cstdint>
#include <string>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"

// The animator's type, registered once before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::RegisterAnimationTypes(plat::TypeRegistry::Instance());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::Json doc = plat::Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    std::vector<std::string> errors;
    auto controller = plat::AnimatorController::FromJson("Fuzz", doc, errors);
    if (!controller == errors.empty()) __builtin_trap();  // exactly one of a controller or errors
    if (!controller) return 0;
    plat::World world;
    plat::GameObject* go = plat::GameObject::Create("Fuzz");
    auto* animator = go->AddComponent<plat::Animator>();
    animator->set_controller(controller);
    for (const plat::AnimatorParameter& p : controller->parameters) {
        animator->SetInteger(p.name, 3);
        animator->SetFloat(p.name, 0.5f);
        animator->SetBool(p.name, true);
        animator->SetTrigger(p.name);
    }
    world.StepFrames(4, 0.25f);
    return 0;
}
