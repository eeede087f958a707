#pragma once
// The player ship's cockpit radar: one blip per registered radarTracked. Items inside the view
// cone are marked where they lie, at a clamped distance; the others are arrows on the rim.
#include <memory>
#include <vector>

#include "flight/radarTracked.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/scene/TemplateRef.h"

namespace plat {
class AudioSource;
class Material;
class Renderer;
}  // namespace plat
class WeaponSystem;

class radar : public plat::Behaviour, public radarTracked::Display {
public:
    KORVANE_COMPONENT(radar)

    struct BlipInfo {
        plat::Ref<plat::GameObject> blip;
        plat::Transform* blipTranform = nullptr;
        plat::Ref<plat::Renderer> rend;
        plat::Ref<radarTracked> tracked;  // none: an empty slot
        float randomAdjustment = 0;
    };
    struct CachedMateral {
        radarTracked::IconState icon;
        plat::Color color;
        std::shared_ptr<plat::Material> material;
    };

    static inline plat::PerWorld<radar*> instance{nullptr};

    float distanceToUI = 1;
    float diameter = 1;
    float defaultBlipScale = 0.2f;
    float minRenderDistance = 200;
    float maxRenderDistance = 800;
    // The narrowest an on-screen blip is drawn, as its width over its distance: 4 degrees.
    static constexpr float kMinOnscreenWidth = 0.0698f;
    float angle_to_edge = 0;                // degrees, at start
    float angle_to_edge_cos = 0;            // at start; target selection reads it too
    plat::Ref<plat::Transform> blipParent;  // none: the radar itself
    plat::TemplateRef icon;                 // none: a bare object with a renderer
    std::shared_ptr<plat::Material> onscreen, offscreen, selectedOffscreen, locking;
    float onscreen_rotation = 0;
    float offscreen_rotation = 0;
    plat::Ref<plat::AudioSource> alarmAudioSource;

    // One slot per registered object; slots are reused, never compacted.
    const std::vector<BlipInfo>& Blips() const { return blips; }

    void AddTracked(radarTracked* t) override;
    void RemoveTracked(radarTracked* t) override;
    // The item is the current target of the ship's target selector.
    bool IsLockOnTarget(const radarTracked* t) const;
    void SetIconState(radarTracked& t, plat::Renderer& renderer, radarTracked::IconState state);
    // One material per state and colour, copied from the state's template on first use.
    std::shared_ptr<plat::Material> GetCachedMaterial(radarTracked::IconState state, plat::Color colour);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Place(BlipInfo& b, radarTracked& t);

    std::vector<BlipInfo> blips;
    std::vector<CachedMateral> cachedMaterials;
    plat::Ref<WeaponSystem> ws;
    plat::Transform* thisTransform = nullptr;
    bool firstUpdate = true;
};
