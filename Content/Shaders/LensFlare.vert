// The sun's glow, streak and ghosts, and the rainbow: camera-facing quads in world space.

attribute highp vec4 Position;
attribute highp vec2 TexCoord0;
attribute lowp vec4 Color;
uniform highp mat4 WorldViewProjection;
uniform highp vec4 TexCoord0_scaleoffset;
varying highp vec2 vTexCoord;
varying lowp vec4 vColor;

void main()
{
    gl_Position = WorldViewProjection * Position;
#ifdef ON_FAR
    gl_Position.z = gl_Position.w * 0.999999;
#endif
    vTexCoord = TexCoord0 * TexCoord0_scaleoffset.xy + TexCoord0_scaleoffset.zw;
    vColor = Color;
}
