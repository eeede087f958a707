#include "platform/desktop/GlSky.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/desktop/GlShader.h"
#include "platform/engine/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

namespace plat {
namespace {

// One triangle covering the view; the direction through each pixel from the camera's axes,
// scaled by the half-angles of its view.
const char* kVs = R"(#version 330 core
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 1.0, 1.0);
    vDir = uForward + p.x * uRight + p.y * uUp;
})";

// Stars sit in cells of a grid through the sky sphere: a cell holds one when its hash is under
// the density, a little off its centre, with its own brightness.
const char* kFs = R"(#version 330 core
in vec3 vDir;
uniform vec3 uTint;
uniform float uDensity;
out vec4 fragColor;
float Hash(vec3 p) {
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yzx + 33.33);
    return fract((p.x + p.y) * p.z);
}
void main() {
    vec3 p = normalize(vDir) * 280.0;
    vec3 cell = floor(p);
    float h = Hash(cell);
    vec3 light = uTint;
    if (h < uDensity) {
        vec3 at = cell + 0.5 + (vec3(Hash(cell + 7.1), Hash(cell + 13.7), Hash(cell + 29.3)) - 0.5) * 0.5;
        float glow = smoothstep(0.45, 0.0, length(p - at));
        float brightness = 0.35 + 0.65 * Hash(cell + 3.3);
        light += vec3(glow * brightness);
    }
    fragColor = vec4(light, 1.0);
})";

}  // namespace

GlSky::GlSky() {
    program_ = GlShader::Link(kVs, kFs, error_);
    forward_ = glGetUniformLocation(program_, "uForward");
    right_ = glGetUniformLocation(program_, "uRight");
    up_ = glGetUniformLocation(program_, "uUp");
    tint_ = glGetUniformLocation(program_, "uTint");
    density_ = glGetUniformLocation(program_, "uDensity");
    glGenVertexArrays(1, &vao_);
}

GlSky::~GlSky() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

bool GlSky::ok(std::string& why) const {
    if (error_.empty()) return true;
    why = error_;
    return false;
}

bool GlSky::Draw(const Camera& cam, const Material& skybox, Color tint) {
    if (!skybox.HasProperty("_StarDensity")) return false;
    const float density = skybox.GetFloat("_StarDensity");
    if (density <= 0) return false;
    const Transform* t = cam.transform();
    const float tanY = cam.halfHeightAtUnit();
    const float tanX = tanY * cam.aspect();
    const Vector3 f = t->forward(), r = t->right() * tanX, u = t->up() * tanY;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(program_);
    glUniform3f(forward_, f.x, f.y, f.z);
    glUniform3f(right_, r.x, r.y, r.z);
    glUniform3f(up_, u.x, u.y, u.z);
    glUniform3f(tint_, tint.r, tint.g, tint.b);
    glUniform1f(density_, density);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    return true;
}

}  // namespace plat
