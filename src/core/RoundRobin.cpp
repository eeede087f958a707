/*
 * Keeps one instance per world and drives its lists: Start launches a one-second wait, StartLists
 * then primes each list, and Update steps them only once started is set.
 */
#include "core/RoundRobin.h"

#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void RoundRobin::Awake() {
    if (instance && instance != this) {
        Destroy(this);
        return;
    }
    instance = this;
}

void RoundRobin::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RoundRobin::Start() {
    if (instance != this) return;
    StartCoroutine(StartLists());
}

Routine RoundRobin::StartLists() {
    co_await Wait::Seconds(1.0);
    billboardChildren.StartList(0);
    billboardLaub.StartList(1);
    // 1 modulo 2 leaves this counter one short, so its first Step can process; billboardChildren,
    // from 0 of 4, waits for its fourth.
    animateSpriteSheet.StartList(2);
    meshOcclusionChecks.StartList(3);
    started = true;
}

void RoundRobin::Update() {
    if (!started) return;
    billboardChildren.Step();
    billboardLaub.Step();
    animateSpriteSheet.Step();
    meshOcclusionChecks.Step();
}

void RoundRobin::Register(plat::TypeRegistry& types) {
    plat::Register<RoundRobin>(types);
}
