// The full-screen quad of the post effects, in pixels of the target; texture coordinate (0, 0) is the top left.

attribute highp vec4 Position;
attribute highp vec2 TexCoord0;
uniform highp mat4 WorldViewProjection;
uniform highp vec4 TexCoord0_scaleoffset;
varying highp vec2 vTexCoord;

void main()
{
    gl_Position = WorldViewProjection * Position;
    vTexCoord = TexCoord0 * TexCoord0_scaleoffset.xy + TexCoord0_scaleoffset.zw;
}
