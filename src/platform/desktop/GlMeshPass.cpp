/*
 * Turns a camera's visible mesh renderers into instanced draws. Draw filters and culls the
 * renderers, writes one record for each survivor into keyed_, sorts the records so that equal mesh
 * and texture stand together, copies their instance data in that order into one buffer, and issues
 * a draw per run. Position i in keyed_ and in instances_ is therefore the same object, and a run's
 * start is also its offset in the buffer. Meshes reach the GPU through Upload when first met and
 * are found by address afterwards. The GL context must be current for construction, drawing and
 * destruction.
 */
#include "platform/desktop/GlMeshPass.h"

#include "platform/desktop/EyeSpace.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <typeinfo>

#include "platform/desktop/GlShader.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace plat {
namespace {

// Three floats of position, three of normal and two of uv; the attribute offsets in Upload (0, 3
// and 6 floats) count on there being no padding.
static_assert(sizeof(Mesh::Vertex) == 8 * sizeof(float), "vertices are uploaded as they are");

// Locations 0 to 2 advance per vertex, 3 to 9 per instance. A mat4 attribute takes four locations,
// one per column, so iModel fills 3 to 6 and iColor starts at 7.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iUvST;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
void main() {
    gl_Position = uViewProj * (iModel * vec4(aPos, 1.0));
    // Scaled objects keep their normals right through the inverse transpose.
    vNormal = transpose(inverse(mat3(iModel))) * aNormal;
    vUv = aUv * iUvST.xy + iUvST.zw;
    vColor = iColor;
    vEmission = iEmission;
})";

// uLightDir points the way the light travels, hence the minus in the dot product. gl_FrontFacing
// depends on the winding Draw sets with glFrontFace, so the two must change together.
const char* kFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    // Both sides lit: imported meshes may face either way.
    if (!gl_FrontFacing) n = -n;
    float d = max(dot(n, -uLightDir), 0.0);
    vec4 base = vColor * texture(uTexture, vUv);
    // Emission's w marks unlit materials: their colour is what shows.
    vec3 light = vEmission.w > 0.5 ? vec3(1.0) : uAmbient + uLightColor * d;
    fragColor = vec4(base.rgb * light + vEmission.rgb, base.a);
})";

// The elements go out in stored order and the uniform is set without a transpose, so Matrix4x4 has
// to keep its columns one after another.
void MeshToFloats(const Matrix4x4& m, float out[16]) {
    std::memcpy(out, m.e, sizeof m.e);
}

// The view's six planes, inside where a * x + b * y + c * z + d >= 0.
struct Frustum {
    // A point is inside the clip volume when -w <= x, y, z <= w, so each plane is the matrix's w
    // row plus or minus another row. For i = 3, row is 1 and sign is -1, which gives w - y >= 0,
    // the upper plane.
    float p[6][4];
    explicit Frustum(const Matrix4x4& m) {
        for (int i = 0; i < 6; ++i) {
            const int row = i / 2;
            const float sign = i % 2 ? -1.0f : 1.0f;
            float len = 0;
            for (int c = 0; c < 4; ++c) {
                p[i][c] = m(3, c) + sign * m(row, c);
                if (c < 3) len += p[i][c] * p[i][c];
            }
            // Dividing by the normal's length makes the plane's value a true distance, which Sees
            // needs to compare it with a radius. A zero normal is left undivided.
            len = std::sqrt(len);
            for (int c = 0; c < 4 && len > 0; ++c) p[i][c] /= len;
        }
    }
    // A sphere is dropped once it lies wholly behind one plane: with radius 2, a centre at
    // distance -1.5 is kept and one at -2.5 is not. Near the corners it may keep a sphere that is
    // just out of view, which costs a draw but loses nothing visible.
    bool Sees(Vector3 centre, float radius) const {
        for (const auto& q : p) {
            if (q[0] * centre.x + q[1] * centre.y + q[2] * centre.z + q[3] < -radius) return false;
        }
        return true;
    }
};

}  // namespace

GlMeshPass::GlMeshPass() {
    program_ = GlShader::Link(kVs, kFs, error_);
    viewProj_ = glGetUniformLocation(program_, "uViewProj");
    lightDir_ = glGetUniformLocation(program_, "uLightDir");
    lightColor_ = glGetUniformLocation(program_, "uLightColor");
    ambient_ = glGetUniformLocation(program_, "uAmbient");
    texture_ = glGetUniformLocation(program_, "uTexture");
    glGenBuffers(1, &instanceVbo_);
    cube_ = Mesh::Load("Cube");  // the same mesh as renderers naming "Cube", so one batch
    // A renderer without a mesh takes the cube's address in Draw with no upload check, so the
    // cube's buffers must exist from the start.
    Upload(cube_);
    keyed_.reserve(1024);
    instances_.reserve(1024);
}

GlMeshPass::~GlMeshPass() {
    for (auto& [key, m] : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteProgram(program_);
}

// The argument is left alone when there is no error, so a caller can pass its own error text here
// and keep it.
bool GlMeshPass::ok(std::string& why) const {
    if (error_.empty()) return true;
    why = error_;
    return false;
}

// Returns the entry for a mesh, creating its buffers on the first call; mesh must not be null.
// References into an unordered_map survive later insertions, so the result stays valid as more
// meshes arrive.
GlMeshPass::GlMesh& GlMeshPass::Upload(const std::shared_ptr<const Mesh>& mesh) {
    if (auto it = meshes_.find(mesh.get()); it != meshes_.end()) return it->second;
    GlMesh m;
    m.mesh = mesh;
    m.indexCount = int(mesh->indices().size());
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices().size() * sizeof(Mesh::Vertex)),
                 mesh->vertices().data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Mesh::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glGenBuffers(1, &m.ibo);
    // The element buffer's binding is part of the vertex array's state, so it has to be made while
    // m.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices().size() * sizeof(std::uint32_t)),
                 mesh->indices().data(), GL_STATIC_DRAW);
    // Divisor 1 steps these attributes once per instance. Their pointers are not set here, since
    // they differ for each batch; PointInstances sets them just before the draw.
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return meshes_.emplace(mesh.get(), std::move(m)).first->second;
}

// GL 3.3 has no base instance, so each batch points the instance attributes at its first one.
void GlMeshPass::PointInstances(std::size_t first) {
    // An Instance is 28 floats, 112 bytes, so a batch starting at 10 begins at byte 1120 and its
    // colour, after the 64 bytes of the matrix, at 1184. The mesh's vertex array and instanceVbo_
    // must both be bound by now.
    const std::size_t base = first * sizeof(Instance);
    for (int i = 0; i < 4; ++i) {
        glVertexAttribPointer(
            GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
            reinterpret_cast<void*>(base + offsetof(Instance, model) + size_t(i) * 4 * sizeof(float)));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, emission)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, uvST)));
}

// Adds to instances rather than setting it, so the caller has to start the count. The return value
// counts batches, not objects.
int GlMeshPass::Draw(const RenderSystem& frame, const Camera& cam, const EyeSpace& eye, const Matrix4x4& viewProj,
                     int& instances) {
    keyed_.clear();
    // The planes come from an eye-space matrix, so centres must go through PointToEye before they
    // are tested.
    const Frustum frustum(viewProj);
    const Vector3 ahead = cam.transform()->forward();
    for (Renderer* r : frame.renderers()) {
        // The static_cast below rests on this type test.
        if (!r->isActiveAndEnabled() || r->kind() != typeid(MeshRenderer)) continue;
        GameObject* go = r->gameObject();
        if (!(cam.cullingMask & (1 << go->layer()))) continue;
        const auto* mr = static_cast<const MeshRenderer*>(r);
        // Whatever lies wholly outside the view is not sent at all.
        const Bounds& local = r->localBounds;
        const Vector3 scale = r->transform()->lossyScale();
        const float grow = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        // The largest axis scale keeps the sphere big enough under uneven scaling: extents of 0.5
        // each have length 0.87, and a scale of (1, 3, 1) makes that 2.6. The floor of half the
        // scale keeps empty bounds from being tested as a point.
        const float radius = std::max(local.extents.magnitude() * grow, 0.5f * grow);
        if (!frustum.Sees(eye.PointToEye(r->transform()->TransformPoint(local.center)), radius)) continue;
        Keyed k;
        Matrix4x4 model = eye.LocalToEye(*r->transform());
        if (const auto& mesh = mr->mesh()) {
            k.mesh = mesh.get();
            // Uploading now means that the lookup in the draw loop cannot miss.
            if (meshes_.find(k.mesh) == meshes_.end()) Upload(mesh);
            model = model * MeshRenderer::MeshToBounds(mesh->bounds(), local);
        } else {
            Vector3 size = local.size();
            // Bounds empty on all three axes become a unit cube; a box that is flat on one axis
            // keeps its shape.
            if (size.x == 0 && size.y == 0 && size.z == 0) size = Vector3::one();
            model = model * Matrix4x4::TRS(local.center, Quaternion::identity(), size);
            k.mesh = cube_.get();
        }
        MeshToFloats(model, k.instance.model);
        Color c = Color::white(), e = Color::black();
        // Texture and colour are multiplied in the shader, so white leaves the colour as it is.
        k.texture = textures_.white();
        k.transparent = false;
        bool unlit = false;
        Vector2 uvScale{1, 1}, uvOffset{0, 0};
        if (const Material* m = r->sharedMaterial().get()) {
            if (m->HasProperty("_Color")) c = m->GetColor("_Color");
            if (m->HasProperty("_EmissionColor")) e = m->GetColor("_EmissionColor");
            if (m->HasProperty("_MainTex")) {
                k.texture = textures_.Get(m->mainTexture());
                uvScale = m->mainTextureScale();
                uvOffset = m->mainTextureOffset();
            }
            // A strip's frame size may be given as the shader's own scale-and-offset vector; the
            // offset code sets moves within it.
            if (m->HasProperty("_MainTex_ST")) {
                // Scales multiply and offsets add: a texture offset of 0.25 with an st of scale
                // 0.25 and offset 0.5 samples from 0.75 over a quarter of the texture. The first
                // offset is not scaled by st.
                const Vector4 st = m->GetVector("_MainTex_ST");
                uvScale = {uvScale.x * st.x, uvScale.y * st.y};
                uvOffset = {uvOffset.x + st.z, uvOffset.y + st.w};
            }
            // Searching backwards from position 0 can match at the very start alone, so this is a
            // prefix test.
            unlit = m->shader.rfind("Unlit/", 0) == 0;
            k.transparent = m->shader.find("Transparent") != std::string::npos;
        }
        // Copies Color as four floats, so its members must stay in r, g, b, a order.
        std::memcpy(k.instance.color, &c, sizeof k.instance.color);
        k.instance.emission[0] = e.r;
        k.instance.emission[1] = e.g;
        k.instance.emission[2] = e.b;
        k.instance.emission[3] = unlit ? 1.0f : 0.0f;
        k.instance.uvST[0] = uvScale.x;
        k.instance.uvST[1] = uvScale.y;
        k.instance.uvST[2] = uvOffset.x;
        k.instance.uvST[3] = uvOffset.y;
        // Blended surfaces are drawn farthest first, after everything solid.
        const Vector3 centre = eye.PointToEye(r->transform()->TransformPoint(local.center));
        // Eye space has the eye at its origin and keeps the world's axes, so the dot product with
        // forward is the distance along the view with nothing to subtract.
        k.depth = Vector3::Dot(centre, ahead);
        keyed_.push_back(k);
    }
    instances += int(keyed_.size());
    if (keyed_.empty()) return 0;
    // Batches by mesh and texture; std::sort works in place.
    std::sort(keyed_.begin(), keyed_.end(), [](const Keyed& a, const Keyed& b) {
        // Solid records come before blended ones. Solid order is free because depth testing
        // settles it, so those are grouped by mesh and texture; blended ones must keep their depth
        // order and share a batch just where neighbours happen to match.
        if (a.transparent != b.transparent) return b.transparent;
        if (a.transparent) return a.depth > b.depth;
        return a.mesh != b.mesh ? std::less<const Mesh*>()(a.mesh, b.mesh) : a.texture < b.texture;
    });
    instances_.clear();
    for (const Keyed& k : keyed_) instances_.push_back(k.instance);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The game's frame is left-handed: a face seen from outside winds clockwise on screen.
    glFrontFace(GL_CW);
    glUseProgram(program_);
    float vp[16];
    MeshToFloats(viewProj, vp);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, vp);
    // The vector's length is about 0.99; dividing by it gives the shader the unit direction its
    // dot product needs, pointing mostly downwards.
    const float lx = -0.3f, ly = -0.8f, lz = 0.5f, ln = std::sqrt(lx * lx + ly * ly + lz * lz);
    glUniform3f(lightDir_, lx / ln, ly / ln, lz / ln);
    glUniform3f(lightColor_, 0.8f, 0.8f, 0.8f);
    const RenderSettings::Values& settings = const_cast<RenderSystem&>(frame).settings();
    const Color amb = settings.ambientLight;
    const float ai = settings.ambientIntensity;
    glUniform3f(ambient_, amb.r * ai, amb.g * ai, amb.b * ai);
    glUniform1i(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The buffer follows the vector's capacity, not its size, so a slowly rising count does not
    // reallocate it each frame.
    if (instances_.size() > instanceCapacity_) {
        instanceCapacity_ = instances_.capacity();
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_ * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data());

    int calls = 0;
    for (std::size_t first = 0; first < keyed_.size();) {
        std::size_t end = first + 1;
        // The transparent flag is compared as well, because the last solid record and the first
        // blended one may share mesh and texture yet need different depth masks. Keys A, A, B give
        // the runs 0 to 2 and 2 to 3.
        while (end < keyed_.size() && keyed_[end].mesh == keyed_[first].mesh &&
               keyed_[end].texture == keyed_[first].texture &&
               keyed_[end].transparent == keyed_[first].transparent)
            ++end;
        // Blended surfaces test depth but do not hide what lies behind them.
        glDepthMask(keyed_[first].transparent ? GL_FALSE : GL_TRUE);
        const GlMesh& m = meshes_.find(keyed_[first].mesh)->second;
        glBindVertexArray(m.vao);
        // glVertexAttribPointer records whichever buffer is bound at the call, in the vertex array
        // bound at the call, so both bindings come before PointInstances.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        PointInstances(first);
        glBindTexture(GL_TEXTURE_2D, keyed_[first].texture);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(end - first));
        ++calls;
        first = end;
    }
    glBindVertexArray(0);
    // A depth mask left off would also stop the next glClear from clearing depth.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    return calls;
}

}  // namespace plat
