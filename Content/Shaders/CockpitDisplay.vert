// The vertex stage of the cockpit's digit displays: the built-in unlit one, with the texture moved along its strip of
// cells by the step that the game writes for the digit to show.

attribute highp vec4 Position;
attribute vec4 Color;
attribute highp vec2 TexCoord0;
uniform highp mat4 WorldViewProjection;
uniform highp vec4 TexCoord0_scaleoffset;
uniform highp float custom_U_step;  // in shares of the texture's width: cell n of a strip of eleven is n / 11
varying vec4 vColor;
varying highp vec2 vTexCoord0;

void main()
{
    gl_Position = WorldViewProjection * Position;
    vColor = Color;
    vTexCoord0 = TexCoord0 * TexCoord0_scaleoffset.xy + TexCoord0_scaleoffset.zw + vec2(custom_U_step, 0.0);
}
