// A painted sky, which bad weather fades into the fog.

// Full precision: the software renderer keeps lower precisions in half floats and converts them round each operation.
precision highp float;
precision highp sampler2D;

uniform sampler2D DiffuseMapSampler;
uniform float weatherFactor;
uniform vec4 global_fogcolor;

varying vec2 vTexCoord;

const float kThickestWeather = 0.6;

void main()
{
    vec3 painted = texture2D(DiffuseMapSampler, vTexCoord).rgb;
    gl_FragColor = vec4(mix(painted, global_fogcolor.rgb, kThickestWeather * weatherFactor), 1.0);
}
