// The vertex stage of all the SWF player's effects.

attribute highp vec4 Position;
attribute highp vec2 TexCoord0;
attribute lowp vec4 Color;
uniform highp mat4 WorldViewProjection;
varying highp vec2 vTexCoord;
varying lowp vec4 vColor;

#ifdef ALPHA_MASK
uniform highp mat4 MaskTransform;
varying highp vec2 vMaskCoord;
#endif

void main()
{
    // A vertex's z is the level of its mask, not a distance. It goes past the camera, so that one level always gives
    // exactly one depth, and a later mask is nearer than an earlier one.
    highp vec4 projected = WorldViewProjection * vec4(Position.xy, 0.0, 1.0);
    gl_Position = vec4(projected.xy / projected.w, 0.999 - Position.z, 1.0);

    vTexCoord = TexCoord0;
    vColor = Color;
#ifdef ALPHA_MASK
    vMaskCoord = (MaskTransform * vec4(TexCoord0, 0.0, 1.0)).xy;
#endif
}
