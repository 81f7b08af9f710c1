// The SWF player's passes over an off-screen picture, which has premultiplied alpha. Without a define it is copied.

#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform lowp sampler2D Texture;
varying vec2 vTexCoord;

vec4 demultiply(vec4 color)
{
    return vec4(color.rgb / max(color.a, 0.001), color.a);
}

#if defined(BLUR_DIRECTION)

uniform float BlurStep;

vec4 samplePair(float steps)
{
    vec2 offset = BLUR_DIRECTION * BlurStep * steps;
    return texture2D(Texture, vTexCoord - offset) + texture2D(Texture, vTexCoord + offset);
}

// A Gaussian of 2.2 steps, which spreads about as far as a box as wide as the filter's blur size.
void main()
{
    gl_FragColor = 0.1770 * samplePair(0.5) + 0.1439 * samplePair(1.5) + 0.0952 * samplePair(2.5) +
                   0.0512 * samplePair(3.5) + 0.0224 * samplePair(4.5) + 0.0080 * samplePair(5.5) +
                   0.0023 * samplePair(6.5);
}

#elif defined(COLOR_MATRIX)

uniform mat4 ChannelMix;
uniform vec4 ChannelOffsets;

void main()
{
    vec4 color = clamp(ChannelMix * demultiply(texture2D(Texture, vTexCoord)) + ChannelOffsets, 0.0, 1.0);
    gl_FragColor = vec4(color.rgb * color.a, color.a);
}

#elif defined(DISPLACEMENT)

uniform lowp sampler2D Map;
uniform vec2 MapChannels;  // 0 red to 3 alpha
uniform vec2 MapOrigin;
uniform vec2 MapZoom;
uniform vec2 Displacement;  // in fractions of the viewport
uniform vec2 ViewportSize;
uniform vec2 Texture_sizeinv;

float pick(vec4 color, float channel)
{
    return dot(color, vec4(equal(vec4(channel), vec4(0.0, 1.0, 2.0, 3.0))));
}

// A channel of 128 moves nothing, and neither does the outside of the map.
void main()
{
    vec2 mapCoord = (vTexCoord - MapOrigin) * MapZoom;
    vec2 isInside = step(abs(mapCoord - 0.5), vec2(0.5));
    vec4 map = texture2D(Map, mapCoord);
    vec2 amount = (vec2(pick(map, MapChannels.x), pick(map, MapChannels.y)) * 255.0 - 128.0) / 256.0;
    vec2 shift = amount * isInside.x * isInside.y * Displacement * ViewportSize * Texture_sizeinv;
    gl_FragColor = texture2D(Texture, vTexCoord + shift);
}

#elif defined(STRAIGHT_ALPHA)

void main()
{
    gl_FragColor = demultiply(texture2D(Texture, vTexCoord));
}

#else

void main()
{
    gl_FragColor = texture2D(Texture, vTexCoord);
}

#endif
