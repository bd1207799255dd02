// Shading: wrapped diffuse from one directional light, hemispheric ambient (a little darker from
// below), a soft rim and a faint highlight, then linear distance fog. Normals use the cofactor of
// the model matrix, which is right for non-uniform scale without an inverse per vertex.
#include "platform/host/render/ShaderSources.h"

namespace kolibri::render {

// The mesh shaders come in variants chosen by defines after the version line: TEXTURED samples the
// material's texture (most surfaces are plain colours), UNLIT skips the light, VERTEX_LIT works the light out
// per vertex and leaves the fragments a multiply and the fog (for figures a few pixels tall, where it looks
// the same and the per-pixel cost dominates).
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
#ifdef VERTEX_LIT
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uWrap;
uniform float uGroundAmbient;
uniform vec2 uRim;
uniform vec2 uSpecular;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
out vec3 vLight;
out vec3 vAdded;
out float vFog;
#endif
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
#ifdef VERTEX_LIT
    vec3 n = normalize(vNormal);
    vec3 toLight = normalize(-uLightDir);
    vec3 toEye = normalize(uCameraPos - world.xyz);
    float diffuse = max((dot(n, toLight) + uWrap) / (1.0 + uWrap), 0.0);
    float hemisphere = mix(uGroundAmbient, 1.0, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), uRim.y) * uRim.x;
    float highlight = pow(max(dot(n, normalize(toLight + toEye)), 0.0), uSpecular.y) * uSpecular.x;
    vLight = uAmbient * hemisphere + uLightColor * diffuse;
    vAdded = uLightColor * (highlight + rim) * diffuse;
    float span = max(uFogRange.y - uFogRange.x, 0.0001);
    vFog = clamp((distance(world.xyz, uCameraPos) - uFogRange.x) / span, 0.0, 1.0) * uFogColor.a;
#endif
    gl_Position = uViewProj * world;
}
)";

const std::string_view MESH_FRAGMENT_SHADER = R"(#version 330 core
precision highp float;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
#ifdef VERTEX_LIT
in vec3 vLight;
in vec3 vAdded;
in float vFog;
#endif
uniform sampler2D uTexture;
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
#ifdef TEXTURED
    vec4 base = vColor * texture(uTexture, vUv);
#else
    vec4 base = vColor;
#endif
#if defined(UNLIT)
    vec3 color = base.rgb;
#elif defined(VERTEX_LIT)
    vec3 color = base.rgb * vLight + vAdded;
#else
    vec3 n = normalize(vNormal);
    vec3 toLight = normalize(-uLightDir);
    vec3 toEye = normalize(uCameraPos - vWorldPos);
    float diffuse = max((dot(n, toLight) + uWrap) / (1.0 + uWrap), 0.0);
    float hemisphere = mix(uGroundAmbient, 1.0, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), uRim.y) * uRim.x;
    float highlight = pow(max(dot(n, normalize(toLight + toEye)), 0.0), uSpecular.y) * uSpecular.x;
    vec3 color = base.rgb * (uAmbient * hemisphere + uLightColor * diffuse) + uLightColor * (highlight + rim) * diffuse;
#endif
#ifdef VERTEX_LIT
    float fog = vFog;
#else
    float fog = FogAmount(vWorldPos);
#endif
    fragColor = vec4(mix(color, uFogColor.rgb, fog), base.a);
}
)";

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

}  // namespace kolibri::render
