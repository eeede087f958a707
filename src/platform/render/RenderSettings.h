#pragma once
// Scene-wide look: the sky and the ambient light. Each scene starts from its own settings
// ("settings": {"render": {"skybox": "SkyBoxes/NAME", "ambientLight": [r, g, b]}}); changes last
// until another scene becomes active.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/data/Json.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace plat {

class RenderSettings {
public:
    static std::shared_ptr<Material> skybox();
    static void set_skybox(std::shared_ptr<Material> m);
    static Color ambientLight();
    static void set_ambientLight(Color c);
    static float ambientIntensity();
    static void set_ambientIntensity(float i);

    struct Values {
        std::shared_ptr<Material> skybox;
        Color ambientLight{0.2f, 0.2f, 0.2f, 1};
        float ambientIntensity = 1;
    };
    // Reads a scene's "render" settings block; false with the reasons in errors.
    static bool Parse(const Json& block, Values& out, std::vector<std::string>& errors);
};

}  // namespace plat
