// A car's shadow on the ground, from an atlas of blurred footprints: four in each tile, one in each channel.

// Full precision: the software renderer keeps lower precisions in half floats and converts them round each operation.
precision highp float;
precision highp sampler2D;

uniform sampler2D ShadowSampler;
uniform vec3 shadowDiffuseFactor;  // the colour of the shade
#ifdef ANIMATED
uniform vec2 ShadowUVcurr;  // the tiles of the two frames nearest to the light's direction
uniform vec2 ShadowUVnext;
uniform vec2 BRANCH;  // 1 where a frame is drawn as it is, 0 where it is mirrored
uniform float ShadowUVfactor;
uniform int ShadowUVslot1;  // the channels of the two frames
uniform int ShadowUVslot2;
uniform vec4 channelFilter1;  // or, on devices that choose them so, 1 in each frame's channel and 0 elsewhere
uniform vec4 channelFilter2;
#endif

varying vec2 vTexCoord0;

const vec4 kSlots = vec4(0.0, 1.0, 2.0, 3.0);

#ifdef ANIMATED
float Frame(vec2 origin, float asItIs, int slot, vec4 pick)
{
    vec2 inTile = vTexCoord0 * 0.25;
    vec2 uv = asItIs > 0.5 ? origin + inTile : vec2(origin.x - inTile.x, origin.y + inTile.y);
    vec4 channel = any(notEqual(pick, vec4(0.0))) ? pick : vec4(equal(kSlots, vec4(float(slot))));
    return dot(texture2D(ShadowSampler, uv), channel);
}
#endif

void main()
{
#ifdef ANIMATED
    float shade = mix(Frame(ShadowUVcurr, BRANCH.x, ShadowUVslot1, channelFilter1),
                      Frame(ShadowUVnext, BRANCH.y, ShadowUVslot2, channelFilter2), ShadowUVfactor);
#else
    float shade = texture2D(ShadowSampler, vTexCoord0 * 0.25).r;
#endif
    gl_FragColor = vec4(shadowDiffuseFactor, 0.75 * shade);
}
