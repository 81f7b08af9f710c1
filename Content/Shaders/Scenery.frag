// Circuit scenery: a texture times its baked light, plus the fog. CUT_OUT drops the texels that are mostly clear.

precision highp float;

uniform lowp sampler2D DiffuseMapSampler;

varying highp vec2 vTexCoord;
varying highp vec3 vLight;
varying highp vec3 vFog;

#ifdef LIGHT_MAP
uniform lowp sampler2D LightMapSampler;
uniform vec3 Darkest;  // half of the light that the map's black stands for
uniform vec3 Brightest;
varying highp vec2 vLightMapCoord;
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
    gl_FragColor = vec4(texel.rgb * vLight + vFog, texel.a);
}
