// A dome that moves with the camera and lies behind everything else.

attribute highp vec4 Position;
attribute highp vec2 TexCoord0;

uniform highp mat4 ViewProjection;
uniform highp vec4 TexCoord0_scaleoffset;

varying highp vec2 vTexCoord;

void main()
{
    highp vec4 direction = ViewProjection * vec4(Position.xyz, 0.0);
    gl_Position = vec4(direction.xy, 0.999999 * direction.w, direction.w);
    vTexCoord = TexCoord0 * TexCoord0_scaleoffset.xy + TexCoord0_scaleoffset.zw;
}
