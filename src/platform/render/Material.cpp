/*
 * Stores shader properties in four small lists, one per kind, and builds materials from JSON. A
 * scene field or a caller's name goes through Find to Load, which resolves the file, looks in a
 * cache shared by the whole process and otherwise parses the text and hands it to FromJson.
 * FromJson fills a new material through the same setters that code uses, and gives it out only if
 * the whole document was accepted.
 */
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include <map>

#include "platform/engine/scene/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/scene/Resources.h"

namespace plat {
namespace {

// A linear search that returns a pointer into the list, const when the list is const. The pointer
// holds only until the list next grows. The decltype never evaluates list[0], so an empty list is
// fine.
template <class V>
auto* FindIn(V& list, std::string_view name) {
    for (auto& p : list) {
        if (p.name == name) return &p;
    }
    return static_cast<decltype(&list[0])>(nullptr);
}

}  // namespace

Material::Material(std::string shaderName) : shader(std::move(shaderName)) {}

bool Material::HasProperty(std::string_view p) const {
    return FindIn(colors_, p) || FindIn(floats_, p) || FindIn(vectors_, p) || FindIn(textures_, p);
}

// Replaces the value in place when the name exists, which keeps names unique within a list. The
// same name may still appear in another kind's list.
void Material::SetColor(std::string_view p, Color c) {
    if (auto* x = FindIn(colors_, p))
        x->value = c;
    else
        colors_.push_back({std::string(p), c});
}
Color Material::GetColor(std::string_view p) const {
    auto* x = FindIn(colors_, p);
    return x ? x->value : Color::clear();
}
void Material::SetFloat(std::string_view p, float f) {
    if (auto* x = FindIn(floats_, p))
        x->value = f;
    else
        floats_.push_back({std::string(p), f});
}
float Material::GetFloat(std::string_view p) const {
    auto* x = FindIn(floats_, p);
    return x ? x->value : 0.0f;
}
void Material::SetVector(std::string_view p, Vector4 v) {
    if (auto* x = FindIn(vectors_, p))
        x->value = v;
    else
        vectors_.push_back({std::string(p), v});
}
Vector4 Material::GetVector(std::string_view p) const {
    auto* x = FindIn(vectors_, p);
    return x ? x->value : Vector4{};
}

// Finds or creates the entry, so offset, scale and texture can be set in any order. An entry made
// by an offset alone has no texture, yet HasProperty reports it.
Material::TextureProp* Material::TextureSlot(std::string_view p) {
    if (auto* x = FindIn(textures_, p)) return x;
    textures_.push_back({std::string(p), nullptr});
    return &textures_.back();
}
// Getters come through here rather than TextureSlot, so asking about an unset property doesn't add
// it.
const Material::TextureProp* Material::FindTexture(std::string_view p) const {
    return FindIn(textures_, p);
}

void Material::SetTexture(std::string_view p, std::shared_ptr<Texture> t) {
    TextureSlot(p)->texture = std::move(t);
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view p) const {
    auto* x = FindTexture(p);
    return x ? x->texture : nullptr;
}
void Material::SetTextureOffset(std::string_view p, Vector2 o) {
    TextureSlot(p)->offset = o;
}
Vector2 Material::GetTextureOffset(std::string_view p) const {
    auto* x = FindTexture(p);
    return x ? x->offset : Vector2{0, 0};
}
void Material::SetTextureScale(std::string_view p, Vector2 s) {
    TextureSlot(p)->scale = s;
}
Vector2 Material::GetTextureScale(std::string_view p) const {
    auto* x = FindTexture(p);
    return x ? x->scale : Vector2{1, 1};
}

std::shared_ptr<Material> Material::FromJson(std::string name, const Json& doc,
                                             std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so success is judged by whether this call added
    // more.
    const size_t before = errors.size();
    auto err = [&](const std::string& e) { errors.push_back("material '" + name + "': " + e); };
    if (!doc.is_object()) {
        err("must be a JSON object");
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = name;
    LoadContext scratch(name);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = *it;
        if (key == "shader") {
            if (v.is_string())
                m->shader = v.get<std::string>();
            else
                err("'shader' must be a name");
            continue;
        }
        // Turning away other keys here lets the last branch below take whatever remains as
        // textures.
        if (key != "colors" && key != "floats" && key != "vectors" && key != "textures") {
            err("unknown key '" + key + "'");
            continue;
        }
        if (!v.is_object()) {
            err("'" + key + "' must be an object of properties");
            continue;
        }
        for (auto p = v.begin(); p != v.end(); ++p) {
            const std::string& prop = p.key();
            bool ok = true;
            if (key == "colors") {
                Color c;
                ok = FieldCodec<Color>::Read(*p, c, scratch);
                if (ok) m->SetColor(prop, c);
            } else if (key == "floats") {
                ok = p->is_number();
                if (ok) m->SetFloat(prop, float(p->get<double>()));
            } else if (key == "vectors") {
                Vector4 vec;
                ok = FieldCodec<Vector4>::Read(*p, vec, scratch);
                if (ok) m->SetVector(prop, vec);
            } else {
                // Points at the path itself, or at the "texture" member of an object. contains
                // must come first, since [] on a const object needs the key to exist.
                const Json* path =
                    p->is_string() ? &*p
                                   : (p->is_object() && p->contains("texture") ? &(*p)["texture"] : nullptr);
                std::shared_ptr<Texture> tex;
                if (path && path->is_string()) {
                    tex = Texture::Load(path->get<std::string>());
                    // ok stays true here, so the offset and scale are still checked and the
                    // property isn't reported a second time as a bad value. The material is
                    // refused all the same.
                    if (!tex) err("unknown texture '" + path->get<std::string>() + "'");
                } else if (!(path && path->is_null())) {
                    // An explicit "texture": null passes as no texture. A bare null, a number or
                    // an object lacking the key is a bad value.
                    ok = false;
                }
                TextureProp* slot = m->TextureSlot(prop);
                slot->texture = tex;
                if (ok && p->is_object()) {
                    for (auto k = p->begin(); k != p->end(); ++k) {
                        if (k.key() == "offset")
                            ok = ok && FieldCodec<Vector2>::Read(*k, slot->offset, scratch);
                        else if (k.key() == "scale")
                            ok = ok && FieldCodec<Vector2>::Read(*k, slot->scale, scratch);
                        else if (k.key() != "texture")
                            err("unknown key '" + k.key() + "' of texture '" + prop + "'");
                    }
                }
            }
            // Reading goes on after an error, so one pass gathers the problems of every property.
            if (!ok) err("bad value of " + key + " '" + prop + "'");
        }
    }
    return errors.size() == before ? m : nullptr;
}

std::shared_ptr<Material> Material::Load(std::string_view path) {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> cache;
    auto file = Resources::Find(path, {".json"});
    if (!file) return nullptr;
    // Callers get the same instance, so a change made through one pointer shows for all its
    // holders. Copy the material to alter it for one object.
    if (auto it = cache.find(*file); it != cache.end()) return it->second;
    std::string text;
    // With exceptions off, bad syntax gives a discarded value. An unreadable file gives a null
    // document instead, which FromJson refuses as not an object.
    Json doc = Content::ReadFile(*file, text) ? Json::parse(text, nullptr, false) : Json();
    // Keeps what follows the last slash: "SkyBoxes/Nebula" becomes "Nebula".
    std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    std::vector<std::string> errors;
    auto m = doc.is_discarded() ? nullptr : FromJson(name, doc, errors);
    if (!m) {
        Log::ErrorFormat("Material '{0}' couldn't be loaded: {1}", path,
                         errors.empty() ? std::string("not valid JSON") : errors[0]);
        return nullptr;
    }
    // Only successes are kept, so a refused file is read and logged again on the next call.
    cache.emplace(*file, m);
    return m;
}

std::shared_ptr<Material> Material::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) return Load(nameOrPath);
    return Load("Materials/" + std::string(nameOrPath));
}

bool FieldCodec<std::shared_ptr<Material>>::Read(const Json& j, std::shared_ptr<Material>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) return false;
    v = Material::Find(j.get<std::string>());
    // An unknown name gets its own message and returns true with a null material. False is kept
    // for values of the wrong type.
    if (!v) ctx.Error("unknown material '" + j.get<std::string>() + "'");
    return true;
}

}  // namespace plat
