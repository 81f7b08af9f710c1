// Cars: lit in world space. What varies slowly is worked out here, since pixels cost more than vertices.

precision highp sampler2D;  // as the fragment stages have it, in full precision

attribute vec4 Position;
attribute vec3 Normal;
attribute vec4 Color;  // red: how much light reaches the spot; blue: scratches
attribute vec2 TexCoord0;

uniform sampler2D DiffSampler;  // the paint: one colour, read once a vertex instead of once a pixel
uniform vec4 TexCoord0_scaleoffset;
uniform mat4 WorldViewProjection;
uniform mat4 World;
uniform vec3 EyePosition;
uniform vec3 skyReflColor;
uniform vec3 LightingZoneFactor;
uniform float weatherDiffuseFactor;  // 0 when dry; rain dulls the light

varying vec2 vTexCoord0;
varying vec3 vNormal;
varying vec3 vView;
varying vec4 vLight;  // alpha: scratches
varying vec3 vSky;
varying vec3 vPaint;

const vec3 kSun = vec3(0.36, 0.86, 0.36);
const vec3 kStudioSky = vec3(0.9, 0.95, 1.0);

void main()
{
    gl_Position = WorldViewProjection * Position;
    vPaint = texture2DLod(DiffSampler, vec2(0.5), 0.0).rgb;
    vTexCoord0 = TexCoord0 * TexCoord0_scaleoffset.xy + TexCoord0_scaleoffset.zw;
    vNormal = normalize((World * vec4(Normal, 0.0)).xyz);
    vView = normalize((World * Position).xyz - EyePosition);

    // Paint is brightest where it faces the eye, as metallic flakes are.
    float light = 0.4 + 0.14 * vNormal.y + 0.24 * max(dot(vNormal, kSun), 0.0) + 0.44 * abs(dot(vNormal, vView));
    vLight = vec4(LightingZoneFactor * (light * (1.0 - weatherDiffuseFactor) * Color.r), Color.b);
    // A car in the menus is given a black sky.
    vSky = (dot(skyReflColor, skyReflColor) > 0.0 ? skyReflColor : kStudioSky) * Color.r;
}
