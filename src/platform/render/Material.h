#pragma once
// Surface settings by shader property name: colours ("_Color", "_TintColor", "_EmissionColor"),
// floats, vectors and textures ("_MainTex") with an offset and scale each. Shared materials come
// from content/resources (Materials/NAME.json, SkyBoxes/NAME.json, ...); copies are per object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/data/FieldCodec.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/render/Texture.h"

namespace plat {

class Material {
public:
    explicit Material(std::string shaderName = "Standard");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    std::string shader;

    bool HasProperty(std::string_view property) const;

    void SetColor(std::string_view property, Color c);
    Color GetColor(std::string_view property) const;  // clear when unset
    void SetFloat(std::string_view property, float f);
    float GetFloat(std::string_view property) const;
    void SetVector(std::string_view property, Vector4 v);
    Vector4 GetVector(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;

    // The main colour and texture: "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void set_color(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void set_mainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void set_mainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void set_mainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }

    // {"shader": ..., "colors": {prop: colour}, "floats": {prop: n}, "vectors": {prop: [x,y,z,w]},
    //  "textures": {prop: path or {"texture": path, "offset": [x,y], "scale": [x,y]}}}
    static std::shared_ptr<Material> FromJson(std::string name, const Json& doc,
                                              std::vector<std::string>& errors);
    // A material resource by path without extension ("Materials/Hull_PC", "SkyBoxes/Nebula"), shared
    // per file; nullptr when there is none. A malformed file is also logged.
    static std::shared_ptr<Material> Load(std::string_view path);
    // A name without a folder means Materials/NAME; a path is taken as it is.
    static std::shared_ptr<Material> Find(std::string_view nameOrPath);

private:
    struct ColorProp {
        std::string name;
        Color value;
    };
    struct FloatProp {
        std::string name;
        float value;
    };
    struct VectorProp {
        std::string name;
        Vector4 value;
    };
    struct TextureProp {
        std::string name;
        std::shared_ptr<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    TextureProp* TextureSlot(std::string_view property);
    const TextureProp* FindTexture(std::string_view property) const;

    std::vector<ColorProp> colors_;
    std::vector<FloatProp> floats_;
    std::vector<VectorProp> vectors_;
    std::vector<TextureProp> textures_;
};

// Scene fields name materials by name or resource path; null means none.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static bool Read(const Json& j, std::shared_ptr<Material>& v, LoadContext& ctx);
    static const char* Expected() { return "a material name"; }
};

}  // namespace plat
