// The SWF player's shapes, bitmaps, glyphs and video frames. Textures have straight alpha; the result is premultiplied.

#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform lowp sampler2D Texture;
varying vec2 vTexCoord;
varying lowp vec4 vColor;

#ifdef ALPHA_MASK
uniform lowp sampler2D Map;
varying vec2 vMaskCoord;
#endif

#ifdef VIDEO

uniform lowp sampler2D CbPlane;
uniform lowp sampler2D CrPlane;

// ITU-R BT.601, from its studio range.
vec4 paint()
{
    float luma = 1.164 * (texture2D(Texture, vTexCoord).a - 0.0627);
    float cb = texture2D(CbPlane, vTexCoord).a - 0.502;
    float cr = texture2D(CrPlane, vTexCoord).a - 0.502;
    return clamp(vec4(luma + 1.596 * cr, luma - 0.392 * cb - 0.813 * cr, luma + 2.017 * cb, 1.0), 0.0, 1.0) * vColor;
}

#elif defined(SOLID)

// What the white texture draws: its texels are 1 and lift nothing, so that the colour is the vertex's alone.
vec4 paint()
{
    return vColor;
}

#else

uniform lowp vec4 DiffuseColor;  // white without alpha for a texture that has only alpha; otherwise nothing
uniform mediump vec4 AddedColor;

#ifdef SPLIT_ALPHA
uniform lowp sampler2D Texture_alpha;
uniform lowp vec4 Texture_alphachannelmask;
#endif

vec4 paint()
{
    vec4 texel = texture2D(Texture, vTexCoord);
#ifdef SPLIT_ALPHA
    texel.a = dot(texture2D(Texture_alpha, vTexCoord), Texture_alphachannelmask);
#endif
    return clamp((texel + DiffuseColor) * vColor + AddedColor, 0.0, 1.0);
}

#endif

void main()
{
    vec4 color = paint();
#ifdef ALPHA_MASK
    vec2 isInside = step(abs(vMaskCoord - 0.5), vec2(0.5));
    color.a *= texture2D(Map, vMaskCoord).a * isInside.x * isInside.y;
#endif

#ifdef OVERLAY
    // The blend is twice the product, which a half leaves unchanged. That is exact wherever the target is dark.
    gl_FragColor = vec4(mix(vec3(0.5), color.rgb, color.a), 0.5);
#else
    gl_FragColor = vec4(color.rgb * color.a, color.a);
#endif
}
