#pragma once
// Update lists of visual components that give a bounded number of members an update every so many
// frames, in rotation.
#include "platform/engine/PerWorld.h"
#include <vector>

#include "core/IRoundRobin.h"
#include "platform/engine/Essentials.h"

class MeshOcclusionCheck;
class BillboardChildren;
class BillboardLaub;
class AnimateSpriteSheet;

class RoundRobin : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RoundRobin)

    // One list of members of type T; the members are kept by their component and their interface,
    // so the list itself never needs T complete.
    template <class T>
    class InstanceList {
    public:
        struct Member {
            plat::Ref<plat::Component> component;
            IRoundRobin* rr = nullptr;
        };

        InstanceList(int perFrame = 1, int everyNFrames = 1)
            : processPerFrame(perFrame), processEveryNFrames(everyNFrames) {}

        void Add(T* member) {
            if (member) activeObjects.push_back(Member{plat::Ref<plat::Component>(member), member});
        }
        void Remove(T* member) {
            const IRoundRobin* rr = member;
            for (size_t i = 0; i < activeObjects.size(); ++i) {
                if (activeObjects[i].rr == rr) {
                    activeObjects.erase(activeObjects.begin() + long(i));
                    break;
                }
            }
            currentIndex = 0;
        }
        int Count() const { return int(activeObjects.size()); }

        // Called by RoundRobin only.
        void StartList(int firstProcessingFrame) {
            frameCount = processEveryNFrames > 0 ? firstProcessingFrame % processEveryNFrames : 0;
            for (size_t i = 0; i < activeObjects.size(); ++i) {
                if (Usable(activeObjects[i])) activeObjects[i].rr->UpdateRR();
            }
        }

        // Called by RoundRobin only: at most one turn per member in a processing frame.
        void Step() {
            if (activeObjects.empty()) return;
            if (++frameCount < processEveryNFrames) return;
            frameCount = 0;
            if (currentIndex >= int(activeObjects.size())) currentIndex = 0;
            const int first = currentIndex;
            for (int turn = 0; turn < processPerFrame && !activeObjects.empty(); ++turn) {
                if (currentIndex >= int(activeObjects.size())) currentIndex = 0;
                Member m = activeObjects[size_t(currentIndex)];
                if (++currentIndex >= int(activeObjects.size())) currentIndex = 0;
                if (Usable(m)) m.rr->UpdateRR();
                // A disabled or missing member uses its turn too, so the round ends once every
                // slot has had one, whatever their states.
                if (currentIndex == first) break;
            }
        }

        std::vector<Member> activeObjects;
        int processPerFrame = 1;
        int processEveryNFrames = 1;
        int currentIndex = 0;
        int frameCount = 0;

    private:
        static bool Usable(const Member& m) {
            const plat::Component* c = m.component.get();
            return c && c->enabled();
        }
    };

    static inline plat::PerWorld<RoundRobin*> instance{nullptr};

    InstanceList<MeshOcclusionCheck> meshOcclusionChecks{1, 1};
    InstanceList<BillboardChildren> billboardChildren{1, 4};
    InstanceList<BillboardLaub> billboardLaub{1, 2};
    InstanceList<AnimateSpriteSheet> animateSpriteSheet{5, 1};
    bool started = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    plat::Routine StartLists();
};
