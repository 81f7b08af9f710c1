// Added onto the picture. With LENS_DIRT the flare lights up the dirt on the lens where it crosses it.

precision mediump float;

uniform lowp sampler2D DiffuseMapSampler;
varying highp vec2 vTexCoord;
varying lowp vec4 vColor;

#ifdef LENS_DIRT
uniform lowp sampler2D LensDirtMapSampler;
uniform highp vec4 Viewport;  // left, top, width, height
#endif

void main()
{
    lowp vec4 colour = texture2D(DiffuseMapSampler, vTexCoord) * vColor;
#ifdef LENS_DIRT
    highp vec2 screen = (gl_FragCoord.xy - Viewport.xy) / Viewport.zw;
    colour.rgb *= 0.7 + 0.6 * texture2D(LensDirtMapSampler, screen).r;
#endif
    gl_FragColor = colour;
}
