// A lit lamp: a skin over the body that adds light where the detail texture shows a lens.

// Full precision: the software renderer keeps lower precisions in half floats and converts them round each operation.
precision highp float;
precision highp sampler2D;

uniform sampler2D DetailSampler;
uniform vec3 LensFilter;  // its dot product with a texel says how much of a lens that is
uniform vec3 GlowColor;
uniform float AlphaMult;

varying vec4 vColor;
varying vec2 vTexCoord0;

void main()
{
    float lens = clamp(dot(texture2D(DetailSampler, vTexCoord0).rgb, LensFilter), 0.0, 1.0);
    gl_FragColor = vec4(GlowColor * vColor.r, lens * AlphaMult);
}
