#pragma once
// Shows the store link where the scene has one.
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

class ShowStoreLink : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ShowStoreLink)
    plat::Ref<plat::GameObject> storeLink;

    void Start() override;
};
