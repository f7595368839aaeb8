// The renderer's shaders: UI quads, the looks of meshes under the environment light, the sky.
#include "platform/backends/gl/shader_sources.h"

namespace ardeno::gl {

// Positions are in pixels: dividing by uScreen maps 0 to the size onto -1 to 1, so x = 480 on a
// width of 1920 lands at -0.5. Nothing is flipped, so y grows upward in GL's sense. The fragment
// shader takes aShape as the offset from the shape's centre (xy) and its half extents (zw), and
// aParam as radius or ring width (x) and kind (y). Only the offset should differ between a quad's
// corners; the others must agree, or they would blend across it. No source here has a #version
// line, so one must be put in front before compiling.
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

// The attribute locations must match the layout of the meshes' vertex arrays. The normal leaves
// here at whatever length the matrix gives it; the fragment shader normalises it, which
// interpolation would require anyway. vLocal carries the untransformed position because the
// backdrop's gradient follows the height on the sphere itself, wherever the object is placed or
// however it is turned. vWorld serves the view direction, the paint's flake cells and the floor's
// shadows, so these stay fixed in the world rather than on the mesh.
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

// The environment light (image-based lighting with glTF's metallic-roughness model): the
// prefiltered radiance cube, whose mip level k holds the light for a roughness of k / uLevels, and
// the irradiance cube (over pi), turned by the camera's environment yaw and scaled by the view's
// light (1 in the studio; the camera picture's light in the AR view).
#define ARDENO_ENVIRONMENT_GLSL                                                                \
    "uniform samplerCube uRadiance;\n"                                                         \
    "uniform samplerCube uIrradiance;\n"                                                       \
    "uniform float uLevels;\n"                                                                 \
    "uniform vec2 uEnvironmentTurn;\n"                                                         \
    "uniform vec3 uEnvironmentLight;\n"                                                        \
    "vec3 Turned(vec3 d) {\n"                                                                  \
    "    vec2 t = uEnvironmentTurn;\n"                                                         \
    "    return vec3(t.x * d.x - t.y * d.z, d.y, t.y * d.x + t.x * d.z);\n"                    \
    "}\n"                                                                                      \
    "vec3 Radiance(vec3 d, float roughness) {\n"                                               \
    "    return textureLod(uRadiance, Turned(d), clamp(roughness, 0.0, 1.0) * uLevels).rgb * " \
    "uEnvironmentLight;\n"                                                                     \
    "}\n"                                                                                      \
    "vec3 Irradiance(vec3 n) { return texture(uIrradiance, Turned(n)).rgb * uEnvironmentLight; }\n"

// Compiled once for each look; exactly one PROGRAM_ define must precede it, since without a
// matching branch color is never set. The caster arrays and their loop have four slots, as
// kMaxCasters does. Deep inside a footprint, core and halo are both 1, so a caster of strength 1
// leaves 1 - 0.77 = 0.23 of the floor's light, and overlapping casters multiply. Glass with alpha
// 0.3 seen face on has f = 0.04 * 0.6 = 0.024 and ends at 0.3 + 0.024 * 0.7, about 0.317. Alpha
// reaches the target only for items drawn with blending on.
const char* const kMeshFragmentShader = ARDENO_COLOUR_GLSL ARDENO_ENVIRONMENT_GLSL R"(
uniform vec3 uCameraPosition;
uniform vec4 uColor;
uniform vec4 uTint;
uniform vec4 uEmission;
uniform vec4 uHorizon;
uniform vec4 uBaseColor;
uniform float uMetallic;
uniform float uRoughness;
uniform float uClearcoat;
uniform float uClearcoatRoughness;
uniform int uCasterCount;
uniform vec4 uCasters[4];      // centre x, z and half extents x, z on the floor
uniform vec4 uCasterFrames[4]; // cos and sin of the caster's yaw, strength, unused
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vUv;
in float vOcclusion;
out vec4 fragColor;

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float Fresnel(float f0, float cosine) { return f0 + (1.0 - f0) * pow(1.0 - clamp(cosine, 0.0, 1.0), 5.0); }

// The split sum's second factor: the GGX reflectance's scale and bias for f0 over the view angle
// and roughness, as an analytic fit instead of a lookup table.
vec2 EnvironmentBrdf(float nv, float roughness) {
    vec4 r = roughness * vec4(-1.0, -0.0275, -0.572, 0.022) + vec4(1.0, 0.0425, 1.04, -0.04);
    float a = min(r.x * r.x, exp2(-9.28 * nv)) * r.x + r.y;
    return vec2(-1.04, 1.04) * a + r.zw;
}

// The environment's reflection off a surface of reflectance f0 and roughness.
vec3 Reflection(vec3 f0, vec3 n, vec3 v, float roughness) {
    vec2 ab = EnvironmentBrdf(max(dot(n, v), 1e-4), roughness);
    return Radiance(reflect(-v, n), roughness) * (f0 * ab.x + ab.y);
}

// glTF's metallic-roughness surface under the environment; the baked occlusion hides the light
// from what the model shades (wheel wells, the underside, the cabin's corners), the reflections a
// little less where the surface faces the eye. dielectric: the reflectance of its non-metallic
// part, 0.04 in air, next to nothing for pigment under a clear coat.
vec3 Surface(vec3 base, float metallic, float roughness, float dielectric, vec3 n, vec3 v, float occlusion) {
    metallic = clamp(metallic, 0.0, 1.0);
    roughness = clamp(roughness, 0.02, 1.0);
    float nv = max(dot(n, v), 0.0);
    float specularOcclusion = clamp(pow(nv + occlusion, exp2(-16.0 * roughness - 1.0)) - 1.0 + occlusion, 0.0, 1.0);
    vec3 diffuse = base * (1.0 - metallic) * Irradiance(n) * occlusion;
    return diffuse + Reflection(mix(vec3(dielectric), base, metallic), n, v, roughness) * specularOcclusion;
}

// A clear coat over a surface: a second, dielectric reflection whose Fresnel share the layer
// under it loses.
vec3 Coated(vec3 under, float coat, float coatRoughness, vec3 n, vec3 v, float occlusion) {
    coat = clamp(coat, 0.0, 1.0);
    float share = Fresnel(0.04, max(dot(n, v), 0.0)) * coat;
    return under * (1.0 - share) + Reflection(vec3(0.04), n, v, coatRoughness) * coat * mix(0.5, 1.0, occlusion);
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
    vec3 color;
    float alpha = 1.0;
    bool toneMapped = true;
    float occlusion = clamp(vOcclusion, 0.0, 1.0);
#if defined(PROGRAM_CARPAINT)
    // _TintColor: rgb the paint, alpha its metallic flake (0 solid; 0.3 and above fully metallic).
    // The base takes the model's metalness as far as the paint is metallic; flakes tilted at
    // random in cells of about a millimetre sparkle in the sharp light; the model's clear coat
    // reflects the studio over it all.
    vec3 paint = Linear(uTint.rgb);
    float flake = clamp(uTint.a / 0.3, 0.0, 1.0);
    vec3 cell = floor(vWorld * 700.0);
    vec3 jitter = vec3(Hash(cell), Hash(cell + 17.0), Hash(cell + 43.0)) - 0.5;
    vec3 flakeNormal = normalize(n + jitter * 0.08 * flake);
    if (dot(flakeNormal, v) < 0.05) flakeNormal = n;
    vec3 base = Surface(paint, uMetallic * flake, mix(0.55, uRoughness, flake), 0.0, flakeNormal, v, occlusion);
    float sparkle = step(0.94, Hash(cell + 91.0)) * flake * 0.1;
    base += paint * Radiance(reflect(-v, flakeNormal), 0.1) * sparkle * occlusion;
    color = Coated(base, uClearcoat, uClearcoatRoughness, n, v, occlusion);
#elif defined(PROGRAM_LIT) || defined(PROGRAM_CHROME)
    // Plastics, rubber, fabrics and metals alike: the model's metalness and roughness say which.
    vec3 base = Linear(uColor.rgb * uBaseColor.rgb);
    color = Surface(base, uMetallic, uRoughness, 0.04, n, v, occlusion);
    if (uClearcoat > 0.0) color = Coated(color, uClearcoat, uClearcoatRoughness, n, v, occlusion);
#elif defined(PROGRAM_GLASS)
    // A thin pane: the environment's reflection with its Fresnel share over the tint (blended as
    // it is, not divided by the coverage), the share held below a mirror's, so glass seen edge-on
    // does not glare.
    float f = Fresnel(0.04, max(dot(n, v), 0.0)) * 0.6;
    vec3 reflection = Radiance(reflect(-v, n), uRoughness);
    color = Linear(uColor.rgb) * Irradiance(n) * (1.0 - f) + reflection * f;
    alpha = clamp(uColor.a + f * (1.0 - uColor.a), 0.0, 0.92);
#elif defined(PROGRAM_EMISSIVE)
    color = Surface(Linear(uColor.rgb), uMetallic, uRoughness, 0.04, n, v, occlusion) * 0.6 + Linear(uEmission.rgb) * 1.6;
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

// The three vertex numbers give the corners (-1,-1), (3,-1) and (-1,3): one triangle that covers
// the whole viewport, with no vertex buffer. They run counter-clockwise, so back-face culling left
// on by an earlier view does not remove it. The direction runs from the near plane to the far
// plane through each corner; both points need their own division by w before the subtraction. It
// is normalised only in the fragment shader, because normalising at these far-off corners would
// bend the directions interpolated between them.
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

// The sky is the environment itself, sharp, so that a view without a studio of its own shows the
// light its meshes reflect.
const char* const kSkyFragmentShader = ARDENO_COLOUR_GLSL ARDENO_ENVIRONMENT_GLSL R"(
in vec3 vDirection;
out vec4 fragColor;
void main() {
    fragColor = vec4(Encode(ToneMap(Radiance(normalize(vDirection), 0.0))), 1.0);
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

// Writes the sampled colour as it is, without the decoding, tone mapping or encoding of the other
// views, so the picture keeps its own brightness. Its alpha is set to 1 whatever the texture
// holds. The vertex shader above puts the picture's first row at the top: v is 0.5 - 0.5 *
// uScale.y at the upper edge. With a uScale.y of 0.667, v runs from about 0.167 at the top to
// 0.833 at the bottom, cropping both ends equally. uPicture must name the unit that holds the feed
// texture, which DrawCameraPicture sets to 0.
const char* const kFeedFragmentShader = R"(
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPicture, vUv).rgb, 1.0); }
)";

}  // namespace ardeno::gl
