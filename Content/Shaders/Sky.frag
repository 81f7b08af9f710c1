// A painted sky, which bad weather fades into the fog.

precision highp float;

uniform lowp sampler2D DiffuseMapSampler;
uniform highp float weatherFactor;
uniform highp vec4 global_fogcolor;

varying highp vec2 vTexCoord;

const float kThickestWeather = 0.6;

void main()
{
    vec3 painted = texture2D(DiffuseMapSampler, vTexCoord).rgb;
    gl_FragColor = vec4(mix(painted, global_fogcolor.rgb, kThickestWeather * weatherFactor), 1.0);
}
