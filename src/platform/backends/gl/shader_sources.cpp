// The renderer's shaders: UI quads, the showroom looks of meshes, the studio sky.
#include "platform/backends/gl/shader_sources.h"

namespace ardeno::gl {

const char* const kUiVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aParam;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vParam;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vParam = aParam;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// kind 0: rgba sprite or flat colour, optionally with rounded corners (param = radius);
// kind 1: a glyph from the one-channel font atlas; kind 2: a ring of width param.
const char* const kUiFragmentShader = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vParam;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    int kind = int(vParam.y + 0.5);
    vec4 color = kind == 1 ? vec4(1.0, 1.0, 1.0, texel.r) * vColor : texel * vColor;
    float mask = 1.0;
    if (kind == 2) {
        float r = length(vShape.xy);
        float outer = min(vShape.z, vShape.w);
        mask = clamp(outer - r + 0.5, 0.0, 1.0) * clamp(r - (outer - vParam.x) + 0.5, 0.0, 1.0);
    } else if (vParam.x > 0.0) {
        vec2 q = abs(vShape.xy) - vShape.zw + vec2(vParam.x);
        float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - vParam.x;
        mask = clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = vec4(color.rgb, color.a * mask);
}
)";

const char* const kMeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vLocal = aPosition;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// The studio: a bright overhead soft box, two long side strips, light walls and a grey floor,
// seen in reflections; a key light from the front left, a fill from the right, sky/ground ambient.
#define ARDENO_STUDIO_GLSL                                                                                  \
    "vec3 Studio(vec3 d) {\n"                                                                               \
    "    float up = d.y;\n"                                                                                 \
    "    vec3 wall = mix(vec3(0.52, 0.54, 0.58), vec3(0.86, 0.88, 0.91), clamp(up * 0.7 + 0.5, 0.0, "       \
    "1.0));\n"                                                                                              \
    "    vec3 c = up < 0.0 ? mix(wall, vec3(0.24, 0.245, 0.26), clamp(-up * 5.0, 0.0, 1.0)) : wall;\n"      \
    "    c += vec3(2.2) * smoothstep(0.82, 0.9, up);\n"                                                     \
    "    c += vec3(1.3) * smoothstep(0.9, 0.97, abs(d.x)) * smoothstep(-0.05, 0.1, up) * smoothstep(0.55, " \
    "0.35, up);\n"                                                                                          \
    "    return c;\n"                                                                                       \
    "}\n"

const char* const kMeshFragmentShader = ARDENO_STUDIO_GLSL R"(
uniform vec3 uCameraPosition;
uniform vec4 uColor;
uniform vec4 uTint;
uniform vec4 uEmission;
uniform vec4 uHorizon;
uniform vec4 uBaseColor;
uniform float uRoughness;
uniform int uCasterCount;
uniform vec4 uCasters[4];      // centre x, z and half extents x, z on the floor
uniform vec4 uCasterFrames[4]; // cos and sin of the caster's yaw, strength, unused
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vUv;
out vec4 fragColor;

const vec3 kKey = vec3(-0.42, 0.78, -0.46);
const vec3 kFill = vec3(0.62, 0.42, 0.55);

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

vec3 Ambient(vec3 n) { return mix(vec3(0.16, 0.16, 0.18), vec3(0.46, 0.47, 0.5), n.y * 0.5 + 0.5); }

vec3 Diffuse(vec3 n) {
    vec3 key = normalize(kKey), fill = normalize(kFill);
    return Ambient(n) + vec3(0.72, 0.7, 0.67) * max(dot(n, key), 0.0) + vec3(0.22, 0.24, 0.27) * max(dot(n, fill), 0.0);
}

float Specular(vec3 n, vec3 v, float power) {
    vec3 h = normalize(normalize(kKey) + v);
    return pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.0;
}

float Fresnel(float f0, float cosine) { return f0 + (1.0 - f0) * pow(1.0 - clamp(cosine, 0.0, 1.0), 5.0); }

vec3 Blurred(vec3 d, float roughness) {
    vec3 average = vec3(0.62, 0.64, 0.67);
    return mix(Studio(d), average, clamp(roughness * 1.2, 0.0, 1.0));
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPosition - vWorld);
#if defined(PROGRAM_GLASS)
    if (dot(n, v) < 0.0) n = -n;  // double sided: the side that faces the eye
#endif
    vec3 r = reflect(-v, n);
    float nv = max(dot(n, v), 0.0);
    vec3 color;
    float alpha = 1.0;
#if defined(PROGRAM_CARPAINT)
    // _TintColor: rgb the paint, alpha the metallic flake and clear-coat sparkle (0 solid, 1 metallic).
    vec3 paint = uTint.rgb;
    float metal = clamp(uTint.a, 0.0, 1.0);
    vec3 cell = floor(vWorld * 700.0);
    vec3 jitter = vec3(Hash(cell), Hash(cell + 17.0), Hash(cell + 43.0)) - 0.5;
    vec3 flakeNormal = normalize(n + jitter * 0.45 * metal);
    vec3 diffuse = paint * Diffuse(n) * (1.0 - 0.45 * metal);
    vec3 metallic = paint * Blurred(reflect(-v, flakeNormal), 0.55) * metal * 0.8;
    float glint = Specular(flakeNormal, v, 900.0) * step(0.55, Hash(cell + 91.0)) * metal * 1.6;
    vec3 coat = Studio(r) * Fresnel(0.04, nv) + vec3(Specular(n, v, 120.0 + 600.0 * metal)) * (0.35 + 0.9 * metal);
    color = diffuse + metallic + vec3(glint) + coat;
#elif defined(PROGRAM_LIT)
    vec3 base = uColor.rgb * uBaseColor.rgb;
    float power = mix(160.0, 6.0, clamp(uRoughness, 0.0, 1.0));
    float gloss = 1.0 - clamp(uRoughness, 0.0, 1.0);
    color = base * Diffuse(n) + vec3(Specular(n, v, power)) * 0.25 * gloss
          + Blurred(r, uRoughness) * Fresnel(0.04, nv) * gloss;
#elif defined(PROGRAM_CHROME)
    vec3 base = uColor.rgb * uBaseColor.rgb;
    color = base * Blurred(r, uRoughness) * 0.95 + vec3(Specular(n, v, 300.0)) * 0.8 + base * Ambient(n) * 0.05;
#elif defined(PROGRAM_GLASS)
    float f = Fresnel(0.05, nv);
    color = uColor.rgb * Ambient(n) + Studio(r) * f + vec3(Specular(n, v, 400.0)) * 0.8;
    alpha = clamp(uColor.a + f * (1.0 - uColor.a), 0.0, 1.0);
#elif defined(PROGRAM_EMISSIVE)
    color = uColor.rgb * Diffuse(n) * 0.5 + uEmission.rgb + Studio(r) * Fresnel(0.04, nv);
#elif defined(PROGRAM_UNLIT)
    color = uColor.rgb * uBaseColor.rgb;
    alpha = uColor.a * uBaseColor.a;
#elif defined(PROGRAM_FLOOR)
    // Soft contact shadows under the casters: a blurred box around each footprint.
    float light = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (i >= uCasterCount) break;
        vec2 d = vWorld.xz - uCasters[i].xy;
        vec2 c = uCasterFrames[i].xy;
        vec2 p = vec2(c.x * d.x + c.y * d.y, -c.y * d.x + c.x * d.y);
        vec2 q = abs(p) - uCasters[i].zw * 0.92;
        float outside = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0);
        float core = 1.0 - smoothstep(-0.35, 0.5, outside);
        light *= 1.0 - uCasterFrames[i].z * (0.62 * core + 0.18 * (1.0 - smoothstep(0.0, 1.4, outside)));
    }
    // Far away the floor takes the horizon's colour, so that it meets the backdrop without a seam.
    float distance = length(vWorld.xz);
    vec3 near = uColor.rgb * (Ambient(vec3(0.0, 1.0, 0.0)) * 0.8 + vec3(0.45));
    color = mix(near, uHorizon.rgb, smoothstep(3.0, 18.0, distance)) * light;
#elif defined(PROGRAM_BACKDROP)
    float height = clamp(normalize(vLocal).y, 0.0, 1.0);
    color = mix(uHorizon.rgb, uColor.rgb, smoothstep(0.0, 0.45, height));
#endif
    fragColor = vec4(color, alpha);
}
)";

const char* const kSkyVertexShader = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vDirection = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(corner, 0.999, 1.0);
}
)";

const char* const kSkyFragmentShader = ARDENO_STUDIO_GLSL R"(
in vec3 vDirection;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    vec3 c = Studio(d);
    fragColor = vec4(min(c, vec3(1.0)) * 0.92, 1.0);
}
)";

// The camera's picture behind the 3D view: one triangle over the viewport, the picture scaled to
// cover it (uScale shrinks the texture coordinates on the axis that overflows).
const char* const kFeedVertexShader = R"(
uniform vec2 uScale;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = vec2(0.5 + corner.x * 0.5 * uScale.x, 0.5 - corner.y * 0.5 * uScale.y);
    gl_Position = vec4(corner, 0.999, 1.0);
}
)";

const char* const kFeedFragmentShader = R"(
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPicture, vUv).rgb, 1.0); }
)";

}  // namespace ardeno::gl
