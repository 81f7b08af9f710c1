// Paint, glass and trim under a clear coat, which mirrors a computed sky. With GLASS the windows' blended technique:
// the result is premultiplied, and glass lets the cabin through its tint, more of it head-on than at a grazing angle.
// CRACKS adds the cracks of the single windows, which the game shows only once one of them has cracked.

// Full precision throughout: the software renderer keeps lower precisions in half floats and converts them round
// each operation, which made a car's pixel cost well over twice as much.
precision highp float;
precision highp sampler2D;

uniform sampler2D DetailSampler;  // all else; alpha is 0 for matt, a half for glossy and 1 for painted
uniform vec4 carSpecularColor;
uniform float Glossiness;
uniform vec2 ReflectionZoneFactor;  // more reflection head-on, and the reflection at a grazing angle
uniform float weatherSpecularFactor;    // how wet the scene is: 0 when dry; wet paint shines and mirrors more
uniform float weatherReflectionFactor;

varying vec2 vTexCoord0;
varying vec3 vNormal;
varying vec3 vView;
varying vec4 vLight;
varying vec3 vSky;
varying vec3 vPaint;

const vec3 kSun = vec3(0.36, 0.86, 0.36);
const vec3 kPrimer = vec3(0.3);
#ifdef CRACKS
uniform vec2 WindowUVoffset;  // how far a window that cracks on its own has cracked: (0, 0), then three more steps
#endif
#ifdef GLASS
const float kGlassAlpha = 120.0 / 255.0;  // the detail texture's alpha for glass, and for nothing else
const float kGlassTint = 0.36;            // the share of the light behind that the glass holds back head-on
#endif

// x to the power of n, for x from 0 to 1 and n from 16 up: the sun's highlight. A pow() costs the software renderer
// two calls into the maths library for each pixel, so this is exp(n ln x), with ln x from three terms of its series
// round 1 and the exponential as (1 - s/256)^256, eight squarings, which need the full precision. It is within a
// thousandth of pow() for every x: under half a level of the picture.
float Highlight(float x, float n)
{
    float d = 1.0 - x;
    float s = n * d * (1.0 + d * (0.5 + d * (1.0 / 3.0)));
    float h = max(1.0 - s * (1.0 / 256.0), 0.0);
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    return h * h;
}

void main()
{
    vec4 detail = texture2D(DetailSampler, vTexCoord0);
    // Scratches are strokes of primer that cover more of the panel as the damage grows, so that one scrape (a damage
    // of a few hundredths) already shows some and a hard knock bares most of the panel. They run along the car, a
    // hand's width apart and half a metre long, so that they still read from the chase camera.
    float wear = min(16.0 * vLight.a, 1.0);
    float scratched = step(1.0 - 0.7 * wear, fract(vTexCoord0.y * 28.0 + vTexCoord0.x * 5.0)) *
                      step(0.25, fract(vTexCoord0.x * 17.0 - vTexCoord0.y * 3.0));
    float gloss = min(2.0 * detail.a, 1.0) * (1.0 - 0.8 * scratched);
    vec3 paint = mix(vPaint, kPrimer, 0.85 * scratched);
    vec3 color = (detail.rgb + paint * max(2.0 * detail.a - 1.0, 0.0)) * vLight.rgb;

    vec3 normal = normalize(vNormal);
    vec3 mirrored = normalize(reflect(vView, normal));
    float grazing = 1.0 - abs(dot(vView, normal));
    float fresnel = 0.2 + 0.2 * ReflectionZoneFactor.x + ReflectionZoneFactor.y * grazing * grazing * grazing;

    // Dark ground, a bright horizon that fades upwards, and a band of cloud.
    float sky = smoothstep(0.0, 0.06, mirrored.y) * (1.25 - 1.15 * mirrored.y);
    float cloud = 1.0 - smoothstep(0.07, 0.13, abs(mirrored.y - 0.62 + 0.2 * mirrored.x));
    // Part of the reflection takes the paint's hue, which keeps strong colours from turning pale.
    vec3 reflection = vSky * (sky + 0.8 * cloud) * (0.75 + 0.9 * color);
    float mirroring = min(fresnel * gloss * (1.0 + weatherReflectionFactor), 1.0);
#ifdef GLASS
    // Glass texels sit between the frames' gloss black (110) and the chrome (128); filtering blends their edges.
    float clear = max(1.0 - abs(detail.a - kGlassAlpha) * (255.0 / 6.0), 0.0);
    float coverage = mix(1.0, kGlassTint, clear);
    color = mix(color * coverage, reflection, mirroring);
    coverage = mix(coverage, 1.0, mirroring);
#ifdef CRACKS
    // The game steps the offset through the four quarters of a crack picture; here each step draws more of a web
    // of pale cracks, and the glass turns milky round them.
    float cracked = dot(WindowUVoffset, vec2(2.0, 4.0)) / 3.0;
    vec2 web = vTexCoord0 * vec2(41.0, 23.0);
    float crack = max(step(1.0 - 0.09 * cracked, fract(web.x + 0.6 * web.y)),
                      step(1.0 - 0.07 * cracked, fract(0.7 * web.x - web.y))) * clear * step(0.01, cracked);
    color = mix(color, vec3(0.8), crack) + vec3(0.12 * cracked * clear);
    coverage = min(coverage + crack + 0.25 * cracked * clear, 1.0);
#endif
#else
    color = mix(color, reflection, mirroring);
    const float coverage = 1.0;
#endif

    float highlight = Highlight(max(dot(mirrored, kSun), 0.0), 0.1 * Glossiness + 16.0);
    gl_FragColor = vec4(color + carSpecularColor.rgb * (0.7 * highlight * gloss * (1.0 + weatherSpecularFactor)), coverage);
}
