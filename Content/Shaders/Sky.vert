// A dome that moves with the camera and lies behind everything else: on the far plane itself, where it passes the
// depth test only on pixels that nothing else has covered.

attribute highp vec4 Position;
attribute highp vec2 TexCoord0;

uniform highp mat4 ViewProjection;
uniform highp vec4 TexCoord0_scaleoffset;

varying highp vec2 vTexCoord;

void main()
{
    highp vec4 direction = ViewProjection * vec4(Position.xyz, 0.0);
    gl_Position = direction.xyww;
    vTexCoord = TexCoord0 * TexCoord0_scaleoffset.xy + TexCoord0_scaleoffset.zw;
}
