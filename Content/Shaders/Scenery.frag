// Circuit scenery: a texture times its baked light, plus the fog. CUT_OUT drops the texels that are mostly clear.
// MIRROR_FLOOR shows the showroom car's mirror image, drawn from the same eye, where the floor lies under it.

// Full precision: the software renderer keeps lower precisions in half floats and converts them round each operation.
precision highp float;
precision highp sampler2D;

uniform sampler2D DiffuseMapSampler;

varying vec2 vTexCoord;
varying vec3 vLight;
varying vec3 vFog;

#ifdef LIGHT_MAP
uniform sampler2D LightMapSampler;
uniform vec3 Darkest;  // half of the light that the map's black stands for
uniform vec3 Brightest;
varying vec2 vLightMapCoord;
#endif

#ifdef MIRROR_FLOOR
uniform sampler2D global_CarMirrorRTT;  // upright, clear where the mirror image is not
uniform float global_CarMirrorShown;     // 0 while the game has no such picture
varying vec3 vMirrorCoord;
const float kMirrorShare = 0.4;  // of the light off a polished floor that is the mirror image
#endif

// Most of a circuit is seen at a grazing angle, where the mip level that the hardware picks is a blur.
const float kSharpening = -1.0;

void main()
{
    vec4 texel = texture2D(DiffuseMapSampler, vTexCoord, kSharpening);
#ifdef CUT_OUT
    if (texel.a < 0.45)
        discard;
#endif
#ifdef LIGHT_MAP
    texel.rgb *= mix(Darkest, Brightest, texture2D(LightMapSampler, vLightMapCoord, 2.0 * kSharpening).r);
#endif
    vec3 colour = texel.rgb * vLight + vFog;
#ifdef MIRROR_FLOOR
    vec4 mirrored = texture2D(global_CarMirrorRTT, vec2(0.5, 0.5) + 0.5 * vMirrorCoord.xy / vMirrorCoord.z);
    colour = mix(colour, mirrored.rgb, kMirrorShare * global_CarMirrorShown * mirrored.a);
#endif
    gl_FragColor = vec4(colour, texel.a);
}
