/*
 * Holds the GLSL source text for meshes, depth-only drawing, sky, particles and UI as plain string
 * constants. The strings carry no #version line, so the code that compiles them has to put one in
 * front, followed by the variant defines. For the lit pair, kLitCommon comes next, because both
 * stages test the COLOR_AT_VERTEX macro it derives from those defines. The two stages of a program
 * meet only through varyings of the same name, so both must be built with the same defines. The
 * sky takes two programs: one paints a cube map face by face, the other looks that cube up along
 * the view ray.
 */
#include "platform/render/gl_shaders.h"

namespace orin::glsl {

// Lighting runs in approximately linear light (colours squared on the way in, square root on
// the way out): cheap on the software rasteriser and close enough to sRGB for flat colours.
// The pieces are low-poly and mostly flat-shaded, so sun, ambient and highlight are worked out
// per vertex (exact on flat faces); shadows, lamps and fog stay per pixel.
//
// Variants are compiled on demand: TEXTURE (a picture), CUTOUT (alpha test), UNLIT,
// SHADOWS (sun shadow map), POINTS n (n lamps: a fixed count, so the loop needs no test per
// pixel), DOUBLE (both faces lit), COLOR_MASK (with TEXTURE: the material colour tints the
// picture only where a second picture says so), VEIL (the colour mixed toward a veil at the end:
// rain's haze; only while there is one, so clear weather pays nothing), VERTEX_FOG (untextured, no shadows and no lamps: the whole
// colour, fog included, is worked out per vertex and the pixels only take it over; one varying
// instead of three, no work per pixel). Leaving out discard when there is no alpha test lets
// the rasteriser reject hidden pixels before shading them.

// Untextured, without shadows or lamps, but fogged per pixel (large triangles): the colour is
// finished per vertex and only the fog is left to the pixels (one colour and the depth).
const char* const kLitCommon = R"(
#if !defined(TEXTURE) && !defined(SHADOWS) && !defined(POINTS) && !defined(VERTEX_FOG)
#define COLOR_AT_VERTEX 1
#endif
)";

// Places one mesh instance and does the lighting that can be done per vertex. Locations 4 to 7 are
// the columns of the model matrix and 8 to 10 those of the normal matrix. Colours are squared
// before lighting and the root is taken afterwards: a tint of 0.5 becomes 0.25, and under a total
// light of 1.0 comes back as 0.5, which is why UNLIT simply uses ambient 1 and sun 0. With
// COLOR_MASK, vBase leaves uColor out, since the fragment stage multiplies it in and it would
// otherwise count twice. Depth is measured along the camera's forward axis, not as straight
// distance.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;

uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform mat4 uShadowMatrix;
uniform vec4 uUvTransform;
uniform float uFlipV;
uniform float uShadowNormalOffset;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec2 uSpecular;
uniform vec4 uColor;
uniform vec3 uEmission;

// Few varyings: the rasteriser sets up and interpolates each one for every triangle and pixel.
#ifdef VERTEX_FOG
out vec4 vColor;    // the finished colour, fogged, and alpha
uniform vec4 uFogParams;
uniform vec3 uFogColor;
uniform vec3 uFarFade;
uniform vec4 uVeil;
float FogFactor(float d) {
    return min(exp2(-d * (uFogParams.x + uFogParams.y * d)), clamp(uFogParams.z - d * uFogParams.w, 0.0, 1.0));
}
#elif defined(COLOR_AT_VERTEX)
out vec4 vBase;     // the finished colour before fog, and alpha
out float vDepth;   // view depth, for fog
#else
out vec4 vBase;     // untextured: lit colour without the sun, and alpha; textured: tint and alpha
out vec3 vSun;      // untextured: what the sun adds; textured: sun light
out float vDepth;   // view depth, for fog
#endif
#ifdef TEXTURE
out vec3 vAmbient;
out vec3 vHighlight;
out vec2 vUv;
#endif
#ifdef SHADOWS
out vec3 vShadowPos;
#endif
#ifdef POINTS
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vAlbedo;
#endif

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vec3 toEye = uCameraPos - world.xyz;
#ifdef DOUBLE
    if (dot(n, toEye) < 0.0) n = -n;
#endif
    float depth = dot(-toEye, uCameraForward);
    vec4 tint = uColor * aColor;
#ifdef UNLIT
    vec3 ambient = vec3(1.0);
    vec3 sun = vec3(0.0);
    vec3 highlight = vec3(0.0);
#else
    float up = n.y;
    vec3 ambient = up >= 0.0 ? mix(uAmbientEquator, uAmbientSky, up) : mix(uAmbientEquator, uAmbientGround, -up);
    float ndl = max(dot(n, uSunDir), 0.0);
    vec3 sun = uSunColor * ndl;
    vec3 h = normalize(uSunDir + normalize(toEye));
    vec3 highlight = ndl > 0.0 ? uSunColor * (pow(max(dot(n, h), 0.0), uSpecular.y) * uSpecular.x) : vec3(0.0);
#endif
#ifdef VERTEX_FOG
    vec3 albedo = tint.rgb * tint.rgb;
    vec3 color = sqrt(max(albedo * (ambient + sun) + highlight + uEmission, vec3(0.0)));
    float fade = clamp(1.0 - (depth - uFarFade.y) * uFarFade.x, 0.0, 1.0);
    vColor = vec4(mix(uFogColor, color, FogFactor(depth)), mix(tint.a, 1.0, uFarFade.z) * fade);
#ifdef VEIL
    vColor.rgb = mix(vColor.rgb, uVeil.rgb, uVeil.a);
#endif
#elif defined(TEXTURE)
    vDepth = depth;
#ifdef COLOR_MASK
    vBase = aColor;  // the material colour goes on per pixel, through the mask
#else
    vBase = tint;
#endif
    vSun = sun;
    vAmbient = ambient;
    vHighlight = highlight;
    vec2 uv = vec2(aUv.x, mix(aUv.y, 1.0 - aUv.y, uFlipV));
    vUv = uv * uUvTransform.xy + uUvTransform.zw;
#elif defined(COLOR_AT_VERTEX)
    vDepth = depth;
    vec3 albedo = tint.rgb * tint.rgb;
    vBase = vec4(sqrt(max(albedo * (ambient + sun) + highlight + uEmission, vec3(0.0))), tint.a);
#else
    vDepth = depth;
    vec3 albedo = tint.rgb * tint.rgb;
    vBase = vec4(albedo * ambient + uEmission, tint.a);
    vSun = albedo * sun + highlight;
#endif
#ifdef SHADOWS
    vShadowPos = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#endif
#ifdef POINTS
    vWorldPos = world.xyz;
    vNormal = n;
    vAlbedo = tint.rgb * tint.rgb;
#endif
    gl_Position = uViewProj * world;
}
)";

// Adds what must stay per pixel: shadow, texture, lamps and fog. Lamps join the colour before the
// square root, fog and veil after it. POINTS may be at most 4, the size of the lamp arrays, and a
// lamp's range in w must not be zero; at half range its light is down to 0.5 squared, a quarter.
// Linear fog from 50 to 100 is z = 2, w = 0.02 with x and y zero, so depth 75 keeps half the
// colour. With shadow strength 0.6, a fully shadowed pixel keeps 0.4 of the sun. Emission is added
// here only for textured materials; untextured ones got it per vertex.
const char* const kLitFragment = R"(
#ifdef VERTEX_FOG
in vec4 vColor;
out vec4 fragColor;
uniform float uAlphaCutoff;
void main() {
#ifdef CUTOUT
    if (vColor.a < uAlphaCutoff) discard;
#endif
    fragColor = vColor;
}
#else
in vec4 vBase;
#ifndef COLOR_AT_VERTEX
in vec3 vSun;
#endif
in float vDepth;
#ifdef TEXTURE
in vec3 vAmbient;
in vec3 vHighlight;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec3 uEmission;
#ifdef COLOR_MASK
uniform sampler2D uColorMask;
uniform vec4 uColor;
#endif
#endif
#ifdef SHADOWS
in vec3 vShadowPos;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
#endif
#ifdef POINTS
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vAlbedo;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform int uPointCount;
#endif
out vec4 fragColor;

uniform float uAlphaCutoff;
uniform vec4 uFogParams;
uniform vec3 uFogColor;
// Fading out at the fog's far reach: x = 1 / length of the stretch (0: no fade), y = where it
// starts (view depth); z = 1 for opaque materials, whose own alpha means nothing. Only blended
// draws use the alpha.
uniform vec3 uFarFade;
// A veil over the picture (rain's haze): the colour mixed toward rgb by a (additive materials
// get black, so they add less).
uniform vec4 uVeil;

// Every fog mode in one branch-free form (the software rasteriser would run every branch):
// exponential ones through x and y, linear through z and w, no fog as (0, 0, 1, 0).
float FogFactor(float d) {
    return min(exp2(-d * (uFogParams.x + uFogParams.y * d)), clamp(uFogParams.z - d * uFogParams.w, 0.0, 1.0));
}

void main() {
    float lit = 1.0;
#ifdef SHADOWS
    vec3 p = vShadowPos;
    // One bilinear comparison (a 2x2 soft edge), faded out toward the rim of the shadowed area.
    // The lookup stays outside any branch and names its mip level, so no derivatives are needed.
    vec2 c = abs(p.xy - 0.5);
    float rim = max(c.x, c.y);
    float s = textureLod(uShadowMap, vec3(clamp(p.xy, 0.0, 1.0), min(p.z, 1.0)), 0.0);
    s = mix(s, 1.0, smoothstep(0.4, 0.5, rim));
    lit = 1.0 - uShadowStrength * (1.0 - s);
#endif
#ifdef TEXTURE
#ifdef COLOR_MASK
    vec4 t = texture(uTexture, vUv) * mix(vec4(1.0), uColor, texture(uColorMask, vUv).r) * vBase;
#else
    vec4 t = texture(uTexture, vUv) * vBase;
#endif
    float alpha = t.a;
    vec3 albedo = t.rgb * t.rgb;
    vec3 color = albedo * (vAmbient + vSun * lit) + vHighlight * lit + uEmission;
#elif defined(COLOR_AT_VERTEX)
    float alpha = vBase.a;
#else
    float alpha = vBase.a;
    vec3 color = vBase.rgb + vSun * lit;
#endif
#ifdef CUTOUT
    if (alpha < uAlphaCutoff) discard;
#endif
#ifdef POINTS
#ifdef TEXTURE
    vec3 pointAlbedo = albedo;
#else
    vec3 pointAlbedo = vAlbedo;
#endif
    vec3 n = normalize(vNormal);
    for (int i = 0; i < POINTS; ++i) {
        vec3 l = uPointPos[i].xyz - vWorldPos;
        float d = length(l);
        float att = clamp(1.0 - d / uPointPos[i].w, 0.0, 1.0);
        color += pointAlbedo * uPointColor[i] * (max(dot(n, l / max(d, 0.0001)), 0.0) * att * att);
    }
#endif
#ifdef COLOR_AT_VERTEX
    vec3 color = vBase.rgb;
#else
    color = sqrt(max(color, vec3(0.0)));
#endif
    float fade = clamp(1.0 - (vDepth - uFarFade.y) * uFarFade.x, 0.0, 1.0);
    fragColor = vec4(mix(uFogColor, color, FogFactor(vDepth)), mix(alpha, 1.0, uFarFade.z) * fade);
#ifdef VEIL
    fragColor.rgb = mix(fragColor.rgb, uVeil.rgb, uVeil.a);
#endif
}
#endif
)";

// Transforms instances for drawing that needs depth alone. The locations match kLitVertex, gaps
// included, so the same mesh and instance arrays can feed both; renumbering one means renumbering
// the other. No uv is passed on, so triangles fill their whole area here, whatever their texture's
// alpha.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// The empty body is enough: the rasteriser writes depth from gl_Position by itself, and without a
// discard it can still test depth before shading. No colour is output, so a colour buffer attached
// while this runs would receive undefined values unless colour writes are masked off.
const char* const kDepthFragment = R"(
void main() {}
)";

// Builds its corners from gl_VertexID, so it reads no attributes and must be drawn as three
// vertices starting at 0. Ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), a triangle whose clipped
// part is exactly the target, without the diagonal seam of two triangles. It hands on no varyings:
// kSkyFragment finds its direction from gl_FragCoord and uFaceSize, so the viewport has to start
// at the origin and be a square of uFaceSize pixels.
const char* const kSkyVertex = R"(
void main() {
    // One triangle covering the target.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects each corner and subtracts the camera position scaled by w.w instead of dividing by
// w.w. The result is the true ray times w.w, and a cube lookup ignores length: for w = (4,2,0,2)
// and a camera at (1,0,0) the point is (2,1,0), the ray (1,1,0), and the code gives (2,2,0), the
// same direction. Dividing at the corners would break the linear interpolation. Since z equals w,
// the depth is 1.0, so against a depth buffer cleared to 1 the test must accept equal values.
const char* const kSkyViewVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
    // One triangle covering the screen on the far plane. The view ray is linear across the
    // screen when kept in homogeneous form, so it is interpolated rather than rebuilt per pixel.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = w.xyz - uCameraPos * w.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray goes in without normalising, as only its direction picks the texel. The cube already
// holds finished display colours, so there is no square root here. The veil is the same mix that
// kLitFragment ends with, which keeps sky and geometry under an equal haze: with a = 0.25 both
// move a quarter of the way to the veil colour.
const char* const kSkyViewFragment = R"(
in vec3 vRay;
out vec4 fragColor;
uniform samplerCube uSky;
uniform vec4 uVeil;
void main() {
#ifdef VEIL
    fragColor = vec4(mix(textureLod(uSky, vRay, 0.0).rgb, uVeil.rgb, uVeil.a), 1.0);
#else
    fragColor = vec4(textureLod(uSky, vRay, 0.0).rgb, 1.0);
#endif
}
)";

// The sky is drawn into a cube map (one face at a time, only when it changes and slowly for
// drifting clouds); the screen then reads one texel per pixel.
const char* const kSkyFragment = R"(
out vec4 fragColor;
uniform int uFace;
uniform float uFaceSize;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uGradientPower;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec2 uSun;
uniform float uClouds;
uniform vec3 uCloudColor;
uniform float uStars;
uniform int uHorizonKind;
uniform vec3 uHorizonShapeColor;
uniform float uHorizonHeight;
uniform float uSeed;
uniform float uTime;
uniform vec3 uFogColor;
uniform float uFogOn;

float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float Hash3(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.zyx + 31.32);
    return fract((p.x + p.y) * p.z);
}
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = Hash(i), b = Hash(i + vec2(1.0, 0.0)), c = Hash(i + vec2(0.0, 1.0)), d = Hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

// Height of the horizon silhouette (0..1 of uHorizonHeight) at an azimuth in radians.
float Silhouette(float az) {
    float s = uSeed;
    if (uHorizonKind == 1) {          // rolling hills
        return 0.45 + 0.3 * sin(az * 3.0 + s) + 0.18 * sin(az * 7.0 + s * 1.7) + 0.07 * sin(az * 19.0 + s);
    } else if (uHorizonKind == 2) {   // mountain ridges
        float r = 0.0;
        float amp = 0.55;
        float fr = 2.0;
        for (int i = 0; i < 4; ++i) {
            r += amp * (1.0 - abs(sin(az * fr + s * float(i + 1))));
            amp *= 0.5;
            fr *= 2.3;
        }
        return clamp(r * 0.9 - 0.1, 0.0, 1.0);
    } else if (uHorizonKind == 3) {   // city skyline: blocks of towers
        float x = (az + 3.14159) * 38.0;
        float cell = floor(x);
        float h = Hash(vec2(cell, s));
        float gap = step(0.82, fract(x)) * step(0.5, Hash(vec2(cell, s + 3.0)));
        h = h * h * 0.9 + 0.1;
        if (Hash(vec2(cell, s + 7.0)) > 0.85) h = 1.0;  // a few tall ones
        return h * (1.0 - gap * 0.6);
    } else if (uHorizonKind == 4) {   // dunes
        return 0.5 + 0.35 * sin(az * 4.0 + s) * sin(az * 2.3 + s * 0.7) + 0.15 * sin(az * 9.0 + s);
    }
    return 0.0;
}

void main() {
    // Direction of this texel of the cube face (the cube-map face layout of GL).
    vec2 f = gl_FragCoord.xy / uFaceSize * 2.0 - 1.0;
    vec3 r;
    if (uFace == 0) r = vec3(1.0, -f.y, -f.x);
    else if (uFace == 1) r = vec3(-1.0, -f.y, f.x);
    else if (uFace == 2) r = vec3(f.x, 1.0, f.y);
    else if (uFace == 3) r = vec3(f.x, -1.0, -f.y);
    else if (uFace == 4) r = vec3(f.x, -f.y, 1.0);
    else r = vec3(-f.x, -f.y, -1.0);
    vec3 d = normalize(r);
    float h = d.y;
    vec3 col = h >= 0.0 ? mix(uHorizon, uZenith, pow(h, uGradientPower)) : mix(uHorizon, uGround, min(1.0, -h * 4.0));

    if (uStars > 0.0 && h > 0.0) {
        vec3 c = d * 180.0;
        vec3 cell = floor(c);
        float r = Hash3(cell);
        float threshold = 1.0 - 0.035 * uStars;
        if (r > threshold) {
            float twinkle = 0.7 + 0.3 * sin(uTime * 2.0 + r * 100.0);
            float s = smoothstep(0.45, 0.0, length(fract(c) - 0.5));
            col += vec3(s * twinkle * smoothstep(0.0, 0.25, h));
        }
    }

    float sd = dot(d, uSunDir);
    float disc = smoothstep(uSun.x - 0.00025, uSun.x + 0.00025, sd);
    col += uSunColor * (uSun.y * pow(max(sd, 0.0), 12.0) + uSun.y * 0.25 * pow(max(sd, 0.0), 3.0));
    col = mix(col, uSunColor, disc);

    if (uClouds > 0.0 && h > 0.01) {
        vec2 uv = d.xz / (h + 0.08) * 0.9 + vec2(uTime * 0.004, 0.0);
        float n = Noise(uv * 1.3) * 0.55 + Noise(uv * 2.9 + 7.0) * 0.3 + Noise(uv * 6.1 + 3.0) * 0.15;
        float cover = smoothstep(1.0 - uClouds * 0.75, 1.15 - uClouds * 0.5, n);
        float fade = smoothstep(0.01, 0.2, h);
        vec3 lit = uCloudColor * (0.85 + 0.15 * n) + uSunColor * 0.15 * pow(max(sd, 0.0), 4.0);
        col = mix(col, lit, cover * fade * 0.9);
    }

    if (uHorizonKind > 0 && h < uHorizonHeight && h > -0.2) {
        float az = atan(d.x, d.z);
        float top = Silhouette(az) * uHorizonHeight;
        // Distant land takes on the haze of the horizon toward its foot; its outline is blended
        // over about a texel of the sky cube so it does not show steps.
        float k = clamp(h / max(top, 0.0001), 0.0, 1.0);
        vec3 land = mix(mix(uHorizon, uHorizonShapeColor, 0.55), uHorizonShapeColor, k);
        col = mix(col, land, smoothstep(top + 0.003, top - 0.003, h));
    }

    if (uFogOn > 0.5) col = mix(col, uFogColor, clamp(1.0 - abs(h) * 14.0, 0.0, 1.0) * 0.6);
    fragColor = vec4(col, 1.0);
}
)";

// Expects corners already in world space, as there is no model matrix to turn or place them. The
// attribute layout differs from the meshes': uv sits at location 1 and colour at 2, so a mesh
// vertex array cannot be used with it. uFlipV is meant as 0 or 1; at 1, a v of 0.25 becomes 0.75.
// The world position is passed on so that fog can be worked out per pixel.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform float uFlipV;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
    vUv = vec2(aUv.x, mix(aUv.y, 1.0 - aUv.y, uFlipV));
    vColor = aColor;
    vWorldPos = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Fog here goes by straight distance from the camera, not by view depth as in kLitFragment.
// Additive particles fade toward black, because adding the fog colour would brighten the picture:
// with a fog factor of 0.5 and a veil of 0.2, 0.4 of the colour is left. Blended ones mix toward
// the fog colour and then the veil. Alpha is left alone in both cases, and colours are used as
// they come, without the squaring of the lit shaders.
const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec4 uFogParams;
uniform vec3 uFogColor;
uniform float uAdditive;
uniform vec4 uVeil;
// Every fog mode in one branch-free form (the software rasteriser would run every branch):
// exponential ones through x and y, linear through z and w, no fog as (0, 0, 1, 0).
float FogFactor(float d) {
    return min(exp2(-d * (uFogParams.x + uFogParams.y * d)), clamp(uFogParams.z - d * uFogParams.w, 0.0, 1.0));
}
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    float f = FogFactor(length(vWorldPos - uCameraPos));
#ifdef VEIL
    if (uAdditive > 0.5) c.rgb *= f * (1.0 - uVeil.a);
    else c.rgb = mix(mix(uFogColor, c.rgb, f), uVeil.rgb, uVeil.a);
#else
    if (uAdditive > 0.5) c.rgb *= f;
    else c.rgb = mix(uFogColor, c.rgb, f);
#endif
    fragColor = c;
}
)";

// Maps positions counted from the top left, y downward, to clip space, where y points up; hence
// the reversed sign on y. On an 800 by 600 uScreen the point (200,150) lands at (-0.5, 0.5).
// uScreen must be in the same units as the positions and not zero. Depth is the same for the whole
// UI, so what covers what depends on draw order.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform float uFlipV;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = vec2(aUv.x, mix(aUv.y, 1.0 - aUv.y, uFlipV));
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Multiplies all four channels, so a texel alpha of 0.5 under a vertex alpha of 0.5 gives 0.25.
// Colour is not multiplied by alpha here; the blend function has to suit that.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// UI quads stretching a patch of one colour (panels, bars, fills): the colour is in the
// vertices, so the pixels need no texture lookup.
const char* const kUiPlainVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Pairs with kUiPlainVertex, which leaves location 1 unread, so the vertex layout of the textured
// UI quads fits both programs. The position formula is also the same, which keeps plain and
// textured quads aligned; change it in both. Reading vUv here would fail to link, as that vertex
// stage does not write it.
const char* const kUiPlainFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace orin::glsl
