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
layout(location = 3) in float aOcclusion;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec2 vUv;
out float vOcclusion;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vLocal = aPosition;
    vUv = aUv;
    vOcclusion = aOcclusion;
    gl_Position = uViewProjection * world;
}
)";

// Shading happens in linear light: material colours are sRGB and decoded first, the lit looks
// are tone mapped by a filmic curve, and every look encodes its result to sRGB once. The unlit
// studio surfaces (floor, backdrop, plain colours) show their colour as given, only shadowed.
#define ARDENO_COLOUR_GLSL                                                                      \
    "vec3 Linear(vec3 c) {\n"                                                                   \
    "    c = clamp(c, 0.0, 1.0);\n"                                                             \
    "    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));\n"       \
    "}\n"                                                                                       \
    "vec3 Encode(vec3 c) {\n"                                                                   \
    "    c = clamp(c, 0.0, 1.0);\n"                                                             \
    "    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));\n" \
    "}\n"                                                                                       \
    "vec3 ToneMap(vec3 x) {\n"                                                                  \
    "    x *= 0.62;\n"                                                                          \
    "    return clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);\n"     \
    "}\n"

// The studio in linear light: a bright overhead soft box, two long side strips, light walls and
// a grey floor, seen in reflections; a key light from the front left, a fill from the right,
// sky/ground ambient.
#define ARDENO_STUDIO_GLSL                                                                                  \
    "vec3 Studio(vec3 d) {\n"                                                                               \
    "    float up = d.y;\n"                                                                                 \
    "    vec3 wall = mix(vec3(0.25, 0.26, 0.29), vec3(0.72, 0.75, 0.79), clamp(up * 0.7 + 0.5, 0.0, "       \
    "1.0));\n"                                                                                              \
    "    vec3 c = up < 0.0 ? mix(wall, vec3(0.05, 0.052, 0.056), clamp(-up * 5.0, 0.0, 1.0)) : wall;\n"     \
    "    c += vec3(3.0) * smoothstep(0.82, 0.9, up);\n"                                                     \
    "    c += vec3(1.6) * smoothstep(0.9, 0.97, abs(d.x)) * smoothstep(-0.05, 0.1, up) * smoothstep(0.55, " \
    "0.35, up);\n"                                                                                          \
    "    return c;\n"                                                                                       \
    "}\n"

const char* const kMeshFragmentShader = ARDENO_COLOUR_GLSL ARDENO_STUDIO_GLSL R"(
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
in float vOcclusion;
out vec4 fragColor;

const vec3 kKey = vec3(-0.42, 0.78, -0.46);
const vec3 kFill = vec3(0.62, 0.42, 0.55);

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

vec3 Ambient(vec3 n) { return mix(vec3(0.06, 0.06, 0.07), vec3(0.42, 0.43, 0.46), n.y * 0.5 + 0.5); }

vec3 Diffuse(vec3 n) {
    vec3 key = normalize(kKey), fill = normalize(kFill);
    return Ambient(n) + vec3(0.95, 0.92, 0.88) * max(dot(n, key), 0.0) + vec3(0.24, 0.26, 0.3) * max(dot(n, fill), 0.0);
}

float Specular(vec3 n, vec3 v, float power) {
    vec3 h = normalize(normalize(kKey) + v);
    return pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.0;
}

float Fresnel(float f0, float cosine) { return f0 + (1.0 - f0) * pow(1.0 - clamp(cosine, 0.0, 1.0), 5.0); }

vec3 Blurred(vec3 d, float roughness) {
    vec3 average = vec3(0.36, 0.38, 0.41);
    return mix(Studio(d), average, clamp(roughness * 1.2, 0.0, 1.0));
}

// Soft contact shadows under the casters: a blurred box around each footprint.
float ContactLight() {
    float light = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (i >= uCasterCount) break;
        vec2 d = vWorld.xz - uCasters[i].xy;
        vec2 c = uCasterFrames[i].xy;
        vec2 p = vec2(c.x * d.x + c.y * d.y, -c.y * d.x + c.x * d.y);
        vec2 q = abs(p) - uCasters[i].zw * 0.9;
        float outside = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0);
        float core = 1.0 - smoothstep(-0.45, 0.35, outside);
        float halo = 1.0 - smoothstep(-0.2, 1.6, outside);
        light *= 1.0 - uCasterFrames[i].z * (0.55 * core + 0.22 * halo);
    }
    return light;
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
    bool toneMapped = true;
    // Baked occlusion darkens what the model hides from the studio (wheel wells, the underside,
    // the cabin's corners); the direct lights keep part of their reach.
    float shade = mix(0.28, 1.0, clamp(vOcclusion, 0.0, 1.0));
#if defined(PROGRAM_CARPAINT)
    // _TintColor: rgb the paint, alpha the metallic flake and clear-coat strength (0 solid, 1 metallic).
    // The coat reflects the studio over the paint without lifting its colour: its share grows only
    // towards grazing angles, and the paint under it keeps the rest.
    vec3 paint = Linear(uTint.rgb);
    float metal = clamp(uTint.a, 0.0, 1.0);
    vec3 cell = floor(vWorld * 700.0);
    vec3 jitter = vec3(Hash(cell), Hash(cell + 17.0), Hash(cell + 43.0)) - 0.5;
    vec3 flakeNormal = normalize(n + jitter * 0.25 * metal);
    vec3 diffuse = paint * Diffuse(n) * (1.0 - 0.35 * metal);
    vec3 metallic = paint * Blurred(reflect(-v, flakeNormal), 0.5) * metal * 0.9;
    float glint = Specular(flakeNormal, v, 900.0) * step(0.6, Hash(cell + 91.0)) * metal * 0.4;
    float coatShare = Fresnel(0.04, nv) * (0.3 + 0.3 * metal);
    vec3 coat = min(Studio(r), vec3(1.5)) * coatShare + vec3(Specular(n, v, 220.0 + 500.0 * metal)) * (0.1 + 0.2 * metal);
    color = ((diffuse + metallic) * (1.0 - coatShare) + vec3(glint) * paint + coat) * shade;
#elif defined(PROGRAM_LIT)
    vec3 base = Linear(uColor.rgb * uBaseColor.rgb);
    float power = mix(160.0, 6.0, clamp(uRoughness, 0.0, 1.0));
    float gloss = 1.0 - clamp(uRoughness, 0.0, 1.0);
    color = base * Diffuse(n) + vec3(Specular(n, v, power)) * 0.2 * gloss
          + Blurred(r, uRoughness) * Fresnel(0.04, nv) * gloss * 0.7;
    color *= shade;
#elif defined(PROGRAM_CHROME)
    vec3 base = Linear(uColor.rgb * uBaseColor.rgb);
    color = (base * Blurred(r, uRoughness) * 0.95 + vec3(Specular(n, v, 300.0)) * 0.8 + base * Ambient(n) * 0.05) * shade;
#elif defined(PROGRAM_GLASS)
    // Reflection and tint are blended as they are (the colour is not divided by the coverage),
    // and the reflection's share is held below a mirror's, so glass seen edge-on does not glare.
    float f = Fresnel(0.04, nv) * 0.55;
    color = Linear(uColor.rgb) * Ambient(n) * (1.0 - f) + Studio(r) * f + vec3(Specular(n, v, 400.0)) * 0.6;
    alpha = clamp(uColor.a + f * (1.0 - uColor.a), 0.0, 0.92);
#elif defined(PROGRAM_EMISSIVE)
    color = Linear(uColor.rgb) * Diffuse(n) * 0.5 + Linear(uEmission.rgb) * 1.6 + Studio(r) * Fresnel(0.04, nv);
#elif defined(PROGRAM_UNLIT)
    color = Linear(uColor.rgb * uBaseColor.rgb);
    alpha = uColor.a * uBaseColor.a;
    toneMapped = false;
#elif defined(PROGRAM_FLOOR)
    // Far away the floor takes the horizon's colour, so that it meets the backdrop without a seam;
    // its sides (a turntable's rim) are a little darker than its top.
    float distance = length(vWorld.xz);
    vec3 near = Linear(uColor.rgb) * mix(0.62, 1.0, clamp(n.y, 0.0, 1.0));
    color = mix(near, Linear(uHorizon.rgb), smoothstep(3.5, 14.0, distance)) * ContactLight();
    toneMapped = false;
#elif defined(PROGRAM_BACKDROP)
    float height = clamp(normalize(vLocal).y, 0.0, 1.0);
    color = Linear(mix(uHorizon.rgb, uColor.rgb, smoothstep(0.0, 0.45, height)));
    toneMapped = false;
#endif
    fragColor = vec4(Encode(toneMapped ? ToneMap(color) : color), alpha);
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

const char* const kSkyFragmentShader = ARDENO_COLOUR_GLSL ARDENO_STUDIO_GLSL R"(
in vec3 vDirection;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    fragColor = vec4(Encode(ToneMap(min(Studio(d), vec3(1.6)))), 1.0);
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
