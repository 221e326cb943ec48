#include "platform/render/gl_shaders.h"

namespace orin::glsl {

// Lighting runs in approximately linear light (colours squared on the way in, square root on
// the way out): cheap on the software rasteriser and close enough to sRGB for flat colours.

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
uniform mat4 uShadowMatrix;
uniform vec4 uUvTransform;
uniform float uFlipV;
uniform float uShadowNormalOffset;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadowPos;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vWorldPos = world.xyz;
    vNormal = n;
    vec2 uv = vec2(aUv.x, mix(aUv.y, 1.0 - aUv.y, uFlipV));
    vUv = uv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    vShadowPos = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadowPos;
out vec4 fragColor;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec2 uSpecular;
uniform float uAlphaCutoff;
uniform float uUnlit;
uniform float uShadowStrength;
uniform vec4 uShadowSphere;
uniform float uShadowTexel;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec4 uFogParams;
uniform vec3 uFogColor;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform int uPointCount;

float ShadowFactor() {
    vec3 p = vShadowPos;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float t = uShadowTexel;
    // Four bilinear comparisons: a soft 3x3-texel edge.
    float s = texture(uShadowMap, p + vec3(-t, -t, 0.0));
    s += texture(uShadowMap, p + vec3(t, -t, 0.0));
    s += texture(uShadowMap, p + vec3(-t, t, 0.0));
    s += texture(uShadowMap, p + vec3(t, t, 0.0));
    s *= 0.25;
    float edge = length(vWorldPos - uShadowSphere.xyz) / uShadowSphere.w;
    return mix(s, 1.0, smoothstep(0.8, 1.0, edge));
}

float FogFactor(float d) {
    if (uFogParams.x < 0.5) return 1.0;
    if (uFogParams.x < 1.5) return clamp((uFogParams.w - d) / max(uFogParams.w - uFogParams.z, 0.001), 0.0, 1.0);
    if (uFogParams.x < 2.5) return clamp(exp(-uFogParams.y * d), 0.0, 1.0);
    float x = uFogParams.y * d;
    return clamp(exp(-x * x), 0.0, 1.0);
}

void main() {
    vec4 base = texture(uTexture, vUv) * uColor * vColor;
    if (base.a < uAlphaCutoff) discard;
    vec3 albedo = base.rgb * base.rgb;
    vec3 color = albedo;
    if (uUnlit < 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float up = n.y;
        vec3 ambient = up >= 0.0 ? mix(uAmbientEquator, uAmbientSky, up) : mix(uAmbientEquator, uAmbientGround, -up);
        float ndl = max(dot(n, uSunDir), 0.0);
        float lit = 1.0;
        if (uShadowStrength > 0.0 && ndl > 0.0) lit = 1.0 - uShadowStrength * (1.0 - ShadowFactor());
        vec3 v = normalize(uCameraPos - vWorldPos);
        vec3 h = normalize(uSunDir + v);
        float spec = ndl > 0.0 ? pow(max(dot(n, h), 0.0), uSpecular.y) * uSpecular.x : 0.0;
        // Back faces toward the sun get no light, so soften the terminator a little.
        vec3 sun = uSunColor * lit;
        color = albedo * (ambient + sun * ndl) + sun * spec;
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 l = uPointPos[i].xyz - vWorldPos;
            float d = length(l);
            float att = clamp(1.0 - d / uPointPos[i].w, 0.0, 1.0);
            color += albedo * uPointColor[i] * (max(dot(n, l / max(d, 0.0001)), 0.0) * att * att);
        }
    }
    color += uEmission;
    color = sqrt(max(color, vec3(0.0)));
    float f = FogFactor(length(vWorldPos - uCameraPos));
    color = mix(uFogColor, color, f);
    fragColor = vec4(color, base.a);
}
)";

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

const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle covering the screen, on the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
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
    vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(w.xyz / w.w - uCameraPos);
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
        if (h < top) {
            // Distant land takes on the haze of the horizon toward its foot.
            float k = clamp(h / max(top, 0.0001), 0.0, 1.0);
            col = mix(mix(uHorizon, uHorizonShapeColor, 0.55), uHorizonShapeColor, k);
        }
    }

    if (uFogOn > 0.5) col = mix(col, uFogColor, clamp(1.0 - abs(h) * 14.0, 0.0, 1.0) * 0.6);
    fragColor = vec4(col, 1.0);
}
)";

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
float FogFactor(float d) {
    if (uFogParams.x < 0.5) return 1.0;
    if (uFogParams.x < 1.5) return clamp((uFogParams.w - d) / max(uFogParams.w - uFogParams.z, 0.001), 0.0, 1.0);
    if (uFogParams.x < 2.5) return clamp(exp(-uFogParams.y * d), 0.0, 1.0);
    float x = uFogParams.y * d;
    return clamp(exp(-x * x), 0.0, 1.0);
}
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    float f = FogFactor(length(vWorldPos - uCameraPos));
    if (uAdditive > 0.5) c.rgb *= f;
    else c.rgb = mix(uFogColor, c.rgb, f);
    fragColor = c;
}
)";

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

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace orin::glsl
