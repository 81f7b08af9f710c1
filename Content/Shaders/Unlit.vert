// The vertex stage of the built-in effects. DefaultEffects.toml lists the defines of each.

attribute highp vec4 Position;
attribute vec4 Color;
uniform highp mat4 WorldViewProjection;
varying vec4 vColor;

#ifdef MATERIAL_COLOR
uniform vec4 DiffuseColor;
#endif

#ifdef TEXTURED
attribute highp vec2 TexCoord0;
uniform highp vec4 TexCoord0_scaleoffset;
varying highp vec2 vTexCoord0;
#endif

#ifdef SECOND_TEXTURE
attribute highp vec2 TexCoord1;
uniform highp vec4 TexCoord1_scaleoffset;
varying highp vec2 vTexCoord1;
#endif

#ifdef CUBE_MAP
varying highp vec3 vDirection;
#endif

void main()
{
    gl_Position = WorldViewProjection * Position;
    gl_PointSize = 1.0;
#ifdef ON_FAR
    // A hair in front of the far plane, where rounding cannot clip it.
    gl_Position.z = gl_Position.w * 0.999999;
#endif

    vColor = Color;
#ifdef MATERIAL_COLOR
    vColor *= DiffuseColor;
#endif
#ifdef TEXTURED
    vTexCoord0 = TexCoord0 * TexCoord0_scaleoffset.xy + TexCoord0_scaleoffset.zw;
#endif
#ifdef SECOND_TEXTURE
    vTexCoord1 = TexCoord1 * TexCoord1_scaleoffset.xy + TexCoord1_scaleoffset.zw;
#endif
#ifdef CUBE_MAP
    vDirection = Position.xyz;
#endif
}
