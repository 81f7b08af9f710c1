// Circuit scenery. Its light is baked: the vertex colour holds half of it, so that it can also brighten.
// LIGHT_MAP adds the shadows and lamps that lie on the ground, from a picture of the circuit seen from above.
// MIRROR_FLOOR finds where the floor lies in the picture of the showroom car's mirror image.

attribute highp vec4 Position;
attribute highp vec2 TexCoord0;
attribute lowp vec4 Color;

uniform highp mat4 WorldViewProjection;
uniform highp vec4 TexCoord0_scaleoffset;
uniform highp vec4 global_fogcolor;
uniform highp vec2 global_fogstartend;
uniform highp float global_fogFactor;

varying highp vec2 vTexCoord;
varying highp vec3 vLight;  // dimmed by the fog
varying highp vec3 vFog;

#ifdef MIRROR_FLOOR
uniform highp float global_ProjFlipFactor;  // 1 while the scene is drawn into a target, which turns it upside down
varying highp vec3 vMirrorCoord;            // clip x and y, made upright, and w
#endif

#ifdef LIGHT_MAP
uniform highp mat4 World;
uniform highp vec4 LightMapArea;  // scale and offset from world x and z
varying highp vec2 vLightMapCoord;
#endif

void main()
{
    gl_Position = WorldViewProjection * Position;
    vTexCoord = TexCoord0 * TexCoord0_scaleoffset.xy + TexCoord0_scaleoffset.zw;

    highp float depth = (gl_Position.w - global_fogstartend.x) / max(global_fogstartend.y - global_fogstartend.x, 1.0);
    highp float clarity = 1.0 - clamp(depth, 0.0, 1.0);
    highp float fog = global_fogFactor * (1.0 - clarity * clarity);
    vFog = global_fogcolor.rgb * fog;
    vLight = Color.rgb * (2.0 - 2.0 * fog);

#ifdef MIRROR_FLOOR
    vMirrorCoord = vec3(gl_Position.x, global_ProjFlipFactor * gl_Position.y, gl_Position.w);
#endif

#ifdef LIGHT_MAP
    vLightMapCoord = clamp((World * Position).xz * LightMapArea.xy + LightMapArea.zw, 0.002, 0.998);
    vLight *= 2.0;
#endif
}
