// Shading: wrapped diffuse from one directional light, hemispheric ambient (a little darker from
// below), a soft rim and a faint highlight, then linear distance fog. Normals use the cofactor of
// the model matrix, which is right for non-uniform scale without an inverse per vertex.
#include "platform/host/render/ShaderSources.h"

namespace kolibri::render {

// The instance's matrix arrives as four column attributes. The cofactor matrix is the inverse
// transpose times the determinant, so it gives a normal the right direction but not unit length,
// and the fragment shader normalizes it. Under a scale of (2, 1, 1) the normal (1, 1, 0) becomes
// (1, 2, 0), leaning away from the stretched axis as the surface does. A mirroring matrix has a
// negative determinant, which would turn normals inward; handedness flips them back.
const std::string_view MESH_VERTEX_SHADER = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;
    vWorldPos = world.xyz;
    vNormal = cofactor * aNormal * handedness;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// uLightDir is the way the light travels, so it is negated to point at the light. With uWrap at
// 0.5, a surface edge-on to the light still gets 0.5 / 1.5, a third of full diffuse, and zero is
// reached at a dot of -0.5. Rim and highlight are multiplied by diffuse, so neither shows on the
// dark side. Fog is mixed in after uUnlit, so unlit surfaces fade too: with a range of 10 to 30, a
// point 20 away gets half of uFogColor.a. The floor on span avoids dividing by zero when both ends
// are equal.
const std::string_view MESH_FRAGMENT_SHADER = R"(#version 330 core
precision highp float;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uUnlit;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform float uWrap;
uniform float uGroundAmbient;
uniform vec2 uRim;
uniform vec2 uSpecular;
layout(location = 0) out vec4 fragColor;
float FogAmount(vec3 worldPos) {
    float span = max(uFogRange.y - uFogRange.x, 0.0001);
    return clamp((distance(worldPos, uCameraPos) - uFogRange.x) / span, 0.0, 1.0) * uFogColor.a;
}
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    vec3 toLight = normalize(-uLightDir);
    vec3 toEye = normalize(uCameraPos - vWorldPos);
    float diffuse = max((dot(n, toLight) + uWrap) / (1.0 + uWrap), 0.0);
    float hemisphere = mix(uGroundAmbient, 1.0, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), uRim.y) * uRim.x;
    float highlight = pow(max(dot(n, normalize(toLight + toEye)), 0.0), uSpecular.y) * uSpecular.x;
    vec3 lit = base.rgb * (uAmbient * hemisphere + uLightColor * diffuse) + uLightColor * (highlight + rim) * diffuse;
    vec3 color = mix(lit, base.rgb, uUnlit);
    fragColor = vec4(mix(color, uFogColor.rgb, FogAmount(vWorldPos)), base.a);
}
)";

// The quad lies flat in the world: corner x runs along x and corner y along -z, which keeps a
// counterclockwise quad facing up. The w of aCentreRadius scales it, and uLift raises it off the
// surface it darkens, so the two do not fight over depth. vCorner is passed on unscaled, so the
// fragment shader measures in radii whatever the shadow's size.
const std::string_view SHADOW_VERTEX_SHADER = R"(#version 330 core
precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreRadius;
layout(location = 2) in float aStrength;
uniform mat4 uViewProj;
uniform float uLift;
out vec2 vCorner;
out float vStrength;
out vec3 vWorldPos;
void main() {
    vec3 world = aCentreRadius.xyz + vec3(aCorner.x, 0.0, -aCorner.y) * aCentreRadius.w + vec3(0.0, uLift, 0.0);
    vCorner = aCorner;
    vStrength = aStrength;
    vWorldPos = world;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// A distance of 1 is the shadow's rim, so the quad's corners beyond it come out transparent. With
// uSoftness at 0.4 the fade starts at 0.6 and is half done at 0.8. uSoftness must stay above 0,
// because smoothstep is undefined for equal edges. Fog lowers the alpha instead of tinting the
// colour: the ground below already carries its own fog, and the shadow has to vanish into it.
const std::string_view SHADOW_FRAGMENT_SHADER = R"(#version 330 core
precision highp float;
in vec2 vCorner;
in float vStrength;
in vec3 vWorldPos;
uniform vec3 uShadowColor;
uniform float uSoftness;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
layout(location = 0) out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float falloff = 1.0 - smoothstep(1.0 - uSoftness, 1.0, d);
    float span = max(uFogRange.y - uFogRange.x, 0.0001);
    float fog = clamp((distance(vWorldPos, uCameraPos) - uFogRange.x) / span, 0.0, 1.0) * uFogColor.a;
    fragColor = vec4(uShadowColor, vStrength * falloff * (1.0 - fog));
}
)";

// The first two rows of the view's rotation are the camera's right and up axes in world space, so
// the quad faces the camera without a matrix of its own. The corner is turned by aRotation, in
// radians, before it is laid along those axes; a quarter turn takes (1, 0) to (0, 1). With corners
// at plus and minus 1, the factor 0.5 makes the w of aCentreSize the full side, not a half.
const std::string_view BILLBOARD_VERTEX_SHADER = R"(#version 330 core
precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;
uniform mat4 uView;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
    vec3 right = vec3(uView[0][0], uView[1][0], uView[2][0]);
    vec3 up = vec3(uView[0][1], uView[1][1], uView[2][1]);
    float c = cos(aRotation);
    float s = sin(aRotation);
    vec2 corner = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * 0.5 * aCentreSize.w;
    vec3 world = aCentreSize.xyz + right * corner.x + up * corner.y;
    vColor = aColor;
    vWorldPos = world;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The fog formula is the one in the mesh shader and must stay in step with it, or particles would
// fade at another distance than the things around them. Fog changes only the colour; the particle
// keeps its own alpha.
const std::string_view BILLBOARD_FRAGMENT_SHADER = R"(#version 330 core
precision highp float;
in vec4 vColor;
in vec3 vWorldPos;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
layout(location = 0) out vec4 fragColor;
void main() {
    float span = max(uFogRange.y - uFogRange.x, 0.0001);
    float fog = clamp((distance(vWorldPos, uCameraPos) - uFogRange.x) / span, 0.0, 1.0) * uFogColor.a;
    fragColor = vec4(mix(vColor.rgb, uFogColor.rgb, fog), vColor.a);
}
)";

// A triangle that covers the screen, from the vertex index alone (no buffers).
const std::string_view EDGE_FILTER_VERTEX_SHADER = R"(#version 330 core
precision highp float;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Finds the direction of an edge from the luma of the four diagonal neighbours and blends along it, so
// a staircase becomes a ramp. A blend that leaves the neighbourhood's luma range falls back to the nearer
// pair of samples, which keeps fine detail from smearing.
const std::string_view EDGE_FILTER_FRAGMENT_SHADER = R"(#version 330 core
precision highp float;
in vec2 vUv;
uniform sampler2D uFrame;
uniform vec2 uTexel;
uniform int uFilter;  // 0 copies the frame as it is (it was multisampled)
layout(location = 0) out vec4 fragColor;
const float REDUCE_MIN = 1.0 / 128.0;
const float REDUCE_MUL = 1.0 / 8.0;
const float SPAN_MAX = 8.0;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    if (uFilter == 0) {
        fragColor = vec4(texture(uFrame, vUv).rgb, 1.0);
        return;
    }
    vec3 nw = texture(uFrame, vUv + vec2(-1.0, -1.0) * uTexel).rgb;
    vec3 ne = texture(uFrame, vUv + vec2(1.0, -1.0) * uTexel).rgb;
    vec3 sw = texture(uFrame, vUv + vec2(-1.0, 1.0) * uTexel).rgb;
    vec3 se = texture(uFrame, vUv + vec2(1.0, 1.0) * uTexel).rgb;
    vec3 m = texture(uFrame, vUv).rgb;
    float lNW = Luma(nw);
    float lNE = Luma(ne);
    float lSW = Luma(sw);
    float lSE = Luma(se);
    float lM = Luma(m);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    vec2 dir = vec2((lSW + lSE) - (lNW + lNE), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.25 * REDUCE_MUL, REDUCE_MIN);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-SPAN_MAX), vec2(SPAN_MAX)) * uTexel;
    vec3 near = 0.5 * (texture(uFrame, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                       texture(uFrame, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 wide = near * 0.5 + 0.25 * (texture(uFrame, vUv - dir * 0.5).rgb + texture(uFrame, vUv + dir * 0.5).rgb);
    float lWide = Luma(wide);
    fragColor = vec4((lWide < lMin || lWide > lMax) ? near : wide, 1.0);
}
)";

}  // namespace kolibri::render
