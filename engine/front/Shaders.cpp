#include "engine/front/Shaders.h"

namespace hd::front::shaders {

// One renderer, two dialects: the programs below are written in the common part of
// GLSL 3.30 and GLSL ES 3.00, and each build puts its own first lines in front. WebGL 2
// wants every float of the pixel stage to say its precision; high is what the desktop
// computes anyway.
#ifdef __EMSCRIPTEN__
const char* const kPreamble =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n";
#else
const char* const kPreamble = "#version 330 core\n";
#endif

// The world bends down away from the camera: a point `ahead` units in front of the eye
// (measured flat, along the camera's heading) drops by uCurve × ahead². Sideways
// distance does not count, so the road rolls over a drum rather than a ball, which
// keeps the lanes straight on screen. The renderer passes _CurveStrength scaled so the
// game's default of 0.01 drops a point 100 units ahead by 10 units.
#define HD_CURVE                                                     \
  "uniform vec3 uCamPos;\n"                                          \
  "uniform vec2 uCamHeading;\n"                                      \
  "uniform float uCurve;\n"                                          \
  "vec3 bend(vec3 w) {\n"                                            \
  "  float ahead = max(dot(w.xz - uCamPos.xz, uCamHeading), 0.0);\n" \
  "  w.y -= uCurve * ahead * ahead;\n"                               \
  "  return w;\n"                                                    \
  "}\n"

// How much of the fog colour covers a point: nothing before the fog's start, all of
// it at its end, linear in the distance from the eye.
#define HD_FOG                                                                                           \
  "uniform vec3 uFogRange;\n" /* start, end, on */                                                       \
  "float fogAmount(vec3 world) {\n"                                                                      \
  "  float d = length(world - uCamPos);\n"                                                               \
  "  return clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) * uFogRange.z;\n" \
  "}\n"

// Lighting and fog are worked out per corner: the props are flat-shaded low-poly
// shapes, so per-corner light is the same as per-pixel on every flat face, and big
// meshes are cut fine enough (see SceneRenderer) for the fog to fade smoothly along
// them. That keeps the pixel stage to one multiply and one mix, which is what lets a
// software renderer fill a 720x1280 screen at well over 120 frames a second.
const char* const kWorldVertex =
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n"
    "layout(location = 3) in vec4 iModel0;\n"
    "layout(location = 4) in vec4 iModel1;\n"
    "layout(location = 5) in vec4 iModel2;\n"
    "layout(location = 6) in vec4 iModel3;\n"
    "layout(location = 7) in vec3 iNormal0;\n"
    "layout(location = 8) in vec3 iNormal1;\n"
    "layout(location = 9) in vec3 iNormal2;\n"
    "uniform mat4 uViewProj;\n"
    "uniform int uUnlit;\n"
    "uniform vec3 uLightDir;\n"  // the way the light travels
    "uniform vec3 uLightColor;\n"
    "uniform vec3 uAmbient;\n" HD_CURVE HD_FOG
    "out vec3 vLight;\n"
    "out float vFog;\n"
    "out vec2 vUv;\n"
    "void main() {\n"
    "  vec3 w = (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0)).xyz;\n"
    "  w = bend(w);\n"
    "  if (uUnlit == 1) {\n"
    "    vLight = vec3(1.0);\n"
    "  } else {\n"
    "    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);\n"
    "    float sun = max(dot(n, -uLightDir), 0.0);\n"
    // Faces turned up catch more of the sky than faces turned down: a soft
    // hemisphere term keeps the flat-coloured props from looking cut out.
    "    float sky = mix(0.72, 1.0, 0.5 + 0.5 * n.y);\n"
    "    vLight = uAmbient * sky + uLightColor * sun;\n"
    "  }\n"
    "  vFog = fogAmount(w);\n"
    "  vUv = aUv;\n"
    "  gl_Position = uViewProj * vec4(w, 1.0);\n"
    "}\n";

const char* const kWorldFragment =
    "in vec3 vLight;\n"
    "in float vFog;\n"
    "in vec2 vUv;\n"
    "uniform vec4 uColor;\n"
    "uniform vec3 uFogColor;\n"
    "out vec4 outColor;\n"
    "void main() {\n"
    "  outColor = vec4(mix(uColor.rgb * vLight, uFogColor, vFog), uColor.a);\n"
    "}\n";

// The same with the material's picture multiplied in, for the few textured materials.
const char* const kTexturedFragment =
    "in vec3 vLight;\n"
    "in float vFog;\n"
    "in vec2 vUv;\n"
    "uniform vec4 uColor;\n"
    "uniform vec3 uFogColor;\n"
    "uniform sampler2D uTexture;\n"
    "out vec4 outColor;\n"
    "void main() {\n"
    "  vec3 c = uColor.rgb * texture(uTexture, vUv).rgb * vLight;\n"
    "  outColor = vec4(mix(c, uFogColor, vFog), uColor.a);\n"
    "}\n";

const char* const kParticleVertex =
    "layout(location = 0) in vec2 aCorner;\n"
    "layout(location = 1) in vec4 iCentreSize;\n"
    "layout(location = 2) in vec4 iColor;\n"
    "layout(location = 3) in float iSquare;\n"
    "uniform mat4 uViewProj;\n"
    "uniform vec3 uCamRight;\n"
    "uniform vec3 uCamUp;\n" HD_CURVE HD_FOG
    "out vec2 vCorner;\n"
    "out vec4 vColor;\n"
    "out float vFog;\n"
    "flat out float vSquare;\n"
    "void main() {\n"
    "  vec3 c = bend(iCentreSize.xyz);\n"
    "  vec3 w = c + (uCamRight * aCorner.x + uCamUp * aCorner.y) * iCentreSize.w;\n"
    "  vCorner = aCorner * 2.0;\n"
    "  vColor = iColor;\n"
    "  vSquare = iSquare;\n"
    "  vFog = fogAmount(w);\n"
    "  gl_Position = uViewProj * vec4(w, 1.0);\n"
    "}\n";

const char* const kParticleFragment =
    "in vec2 vCorner;\n"
    "in vec4 vColor;\n"
    "in float vFog;\n"
    "flat in float vSquare;\n"
    "uniform vec3 uFogColor;\n"
    "out vec4 outColor;\n"
    "void main() {\n"
    "  float a = vColor.a;\n"
    "  if (vSquare < 0.5) a *= 1.0 - smoothstep(0.55, 1.0, length(vCorner));\n"
    "  if (a < 0.01) discard;\n"
    "  outColor = vec4(mix(vColor.rgb, uFogColor, vFog), a);\n"
    "}\n";

// Blob shadows: a flat quad per shadow (centre, half sizes, heading), darkest in the
// middle and gone at its rim, bent and fogged like the ground it lies on.
const char* const kShadowVertex =
    "layout(location = 0) in vec2 aCorner;\n"
    "layout(location = 1) in vec4 iCentre;\n"  // x, y, z, opacity
    "layout(location = 2) in vec4 iShape;\n"   // half across, half along, cos, sin of the heading
    "uniform mat4 uViewProj;\n" HD_CURVE HD_FOG
    "out vec2 vCorner;\n"
    "out float vOpacity;\n"
    "void main() {\n"
    "  vec2 local = aCorner * 2.0 * iShape.xy;\n"
    "  vec2 turned = vec2(local.x * iShape.z + local.y * iShape.w, -local.x * iShape.w + local.y * iShape.z);\n"
    "  vec3 w = bend(vec3(iCentre.x + turned.x, iCentre.y, iCentre.z + turned.y));\n"
    "  vCorner = aCorner * 2.0;\n"
    "  vOpacity = iCentre.w * (1.0 - fogAmount(w));\n"
    "  gl_Position = uViewProj * vec4(w, 1.0);\n"
    "}\n";

const char* const kShadowFragment =
    "in vec2 vCorner;\n"
    "in float vOpacity;\n"
    "out vec4 outColor;\n"
    "void main() {\n"
    "  float r = length(vCorner);\n"
    "  float a = vOpacity * (1.0 - smoothstep(0.35, 1.0, r));\n"
    "  if (a < 0.005) discard;\n"
    "  outColor = vec4(0.0, 0.0, 0.0, a);\n"
    "}\n";

// Screen pictures and text share one vertex stage; kind 0 samples an RGBA picture, kind 1
// a font distance field (0.5 is the glyph's edge), with an optional outline colour.
const char* const kUiVertex =
    "layout(location = 0) in vec2 aPos;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "layout(location = 3) in vec4 aOutline;\n"
    "layout(location = 4) in vec2 aParams;\n"  // kind, outline width in distance units
    "uniform mat4 uProj;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "out vec4 vOutline;\n"
    "flat out vec2 vParams;\n"
    "void main() {\n"
    "  vUv = aUv;\n"
    "  vColor = aColor;\n"
    "  vOutline = aOutline;\n"
    "  vParams = aParams;\n"
    "  gl_Position = uProj * vec4(aPos, 0.0, 1.0);\n"
    "}\n";

// Pictures and text have a pixel stage each. A software renderer runs both sides of a
// branch for every pixel, so one program with a branch on the kind made every picture
// pixel pay for the distance field's derivatives and edge curves as well.
const char* const kUiPictureFragment =
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTexture;\n"
    "out vec4 outColor;\n"
    "void main() {\n"
    "  outColor = texture(uTexture, vUv) * vColor;\n"
    "}\n";

const char* const kUiTextFragment =
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "in vec4 vOutline;\n"
    "flat in vec2 vParams;\n"
    "uniform sampler2D uTexture;\n"
    "out vec4 outColor;\n"
    "void main() {\n"
    "  float d = texture(uTexture, vUv).r;\n"
    "  float w = max(fwidth(d) * 0.75, 0.01);\n"
    "  float fill = smoothstep(0.5 - w, 0.5 + w, d);\n"
    "  float edge = 0.5 - vParams.y;\n"
    "  float outer = vParams.y > 0.0 ? smoothstep(edge - w, edge + w, d) : fill;\n"
    "  vec4 c = mix(vOutline, vColor, fill);\n"
    "  outColor = vec4(c.rgb, c.a * outer);\n"
    "}\n";

}  // namespace hd::front::shaders
