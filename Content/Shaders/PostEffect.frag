// The passes of the post effects over the scene drawn into a texture. PostEffect.bdae defines one effect for each:
// COPY, COLOR_GRADING, BLUR with BLUR_DIRECTION, DEPTH_OF_FIELD, DEPTH_OF_FIELD_MULTIPASS, MOTION_BLUR, SPECULAR_GLOW.

precision mediump float;

uniform lowp sampler2D texture0;  // the scene
varying highp vec2 vTexCoord;

#if defined(DEPTH_OF_FIELD) || defined(DEPTH_OF_FIELD_MULTIPASS) || defined(MOTION_BLUR)
uniform highp sampler2D texture1;  // the scene's depth
#endif

#if defined(DEPTH_OF_FIELD) || defined(DEPTH_OF_FIELD_MULTIPASS)
uniform highp vec2 focusPoint;  // in screen space, 0 to 1
// How much blur a difference of stored depth gives, beyond a margin that keeps all of a car in focus: a car seen
// from a few metres spans about that much, and without it its far end blurs into what stands behind it.
const highp float kDepthScale = 60.0;
const highp float kFocusMargin = 0.008;

highp float blurAmount()
{
    highp float focus = texture2D(texture1, focusPoint).r;
    highp float depth = texture2D(texture1, vTexCoord).r;
    return clamp((abs(depth - focus) - kFocusMargin) * kDepthScale, 0.0, 1.0);
}
#endif

#ifdef BLUR
uniform highp float blurSize;             // one screen pixel along BLUR_DIRECTION
uniform highp vec3 incrementalGaussian;   // the centre weight and the two factors of the next weights
const int kSideSamples = 12;              // three deviations of 4 pixels
#endif

#ifdef DEPTH_OF_FIELD
uniform highp vec2 pixelSize;
uniform highp float blurRadius;  // in pixels
#endif

#ifdef DEPTH_OF_FIELD_MULTIPASS
uniform lowp sampler2D texture3;  // blurred across
uniform lowp sampler2D texture4;  // blurred down
#endif

#ifdef MOTION_BLUR
uniform highp mat4 ViewProjInv;
uniform highp mat4 PrevViewProj;
uniform highp float velocity_scale;
const int kMotionSamples = 8;
#endif

#ifdef SPECULAR_GLOW
uniform lowp sampler2D texture1;  // the cars' specular highlights
uniform highp vec2 texture1_sizeinv;
uniform highp float blurOffset;   // in pixels of the highlights
uniform highp float additiveMult;
#endif

void main()
{
    lowp vec4 scene = texture2D(texture0, vTexCoord);
#if defined(COPY)
    gl_FragColor = scene;
#elif defined(COLOR_GRADING)
    // A little more contrast and saturation, and a warm cast.
    highp vec3 colour = clamp(scene.rgb + (scene.rgb - 0.5) * 0.2, 0.0, 1.0);
    highp float luma = dot(colour, vec3(0.299, 0.587, 0.114));
    colour = mix(vec3(luma), colour, 1.2) + vec3(0.03, 0.0, -0.03);
    gl_FragColor = vec4(clamp(colour, 0.0, 1.0), scene.a);
#elif defined(BLUR)
    highp vec3 weight = incrementalGaussian;
    highp vec4 sum = scene * weight.x;
    highp float total = weight.x;
    weight.xy *= weight.yz;
    for (int i = 1; i <= kSideSamples; ++i)
    {
        highp vec2 offset = BLUR_DIRECTION * (float(i) * blurSize);
        sum += texture2D(texture0, vTexCoord - offset) * weight.x;
        sum += texture2D(texture0, vTexCoord + offset) * weight.x;
        total += 2.0 * weight.x;
        weight.xy *= weight.yz;
    }
    gl_FragColor = sum / total;
#elif defined(DEPTH_OF_FIELD)
    highp vec2 reach = pixelSize * blurRadius * blurAmount();
    highp vec4 sum = scene;
    sum += texture2D(texture0, vTexCoord + reach * vec2(1.0, 0.0));
    sum += texture2D(texture0, vTexCoord + reach * vec2(-1.0, 0.0));
    sum += texture2D(texture0, vTexCoord + reach * vec2(0.0, 1.0));
    sum += texture2D(texture0, vTexCoord + reach * vec2(0.0, -1.0));
    sum += texture2D(texture0, vTexCoord + reach * vec2(0.7071, 0.7071));
    sum += texture2D(texture0, vTexCoord + reach * vec2(-0.7071, 0.7071));
    sum += texture2D(texture0, vTexCoord + reach * vec2(0.7071, -0.7071));
    sum += texture2D(texture0, vTexCoord + reach * vec2(-0.7071, -0.7071));
    gl_FragColor = sum / 9.0;
#elif defined(DEPTH_OF_FIELD_MULTIPASS)
    lowp vec4 blurred = 0.5 * (texture2D(texture3, vTexCoord) + texture2D(texture4, vTexCoord));
    gl_FragColor = mix(scene, blurred, blurAmount());
#elif defined(MOTION_BLUR)
    // Where this pixel's point was on the screen a frame ago; row 0 of the texture is the top of the picture.
    highp vec4 clip = vec4(vTexCoord.x * 2.0 - 1.0, 1.0 - vTexCoord.y * 2.0, texture2D(texture1, vTexCoord).r * 2.0 - 1.0, 1.0);
    highp vec4 world = ViewProjInv * clip;
    highp vec4 previous = PrevViewProj * (world / world.w);
    highp vec2 before = vec2(0.5 + 0.5 * previous.x / previous.w, 0.5 - 0.5 * previous.y / previous.w);
    highp vec2 step = (vTexCoord - before) * velocity_scale / float(kMotionSamples);
    highp vec4 sum = scene;
    for (int i = 1; i < kMotionSamples; ++i)
        sum += texture2D(texture0, vTexCoord - step * float(i));
    gl_FragColor = sum / float(kMotionSamples);
#elif defined(SPECULAR_GLOW)
    highp vec2 reach = texture1_sizeinv * blurOffset;
    lowp vec4 glow = 0.25 * (texture2D(texture1, vTexCoord + reach) + texture2D(texture1, vTexCoord - reach) +
                             texture2D(texture1, vTexCoord + vec2(reach.x, -reach.y)) +
                             texture2D(texture1, vTexCoord + vec2(-reach.x, reach.y)));
    // Only what is near white glows: the picture holds the cars' whole bodies, and their paint must not spread a
    // halo of its colour over what stands in front of them.
    highp float highlight = smoothstep(0.8, 1.0, dot(glow.rgb, vec3(0.299, 0.587, 0.114)));
    gl_FragColor = vec4(scene.rgb + glow.rgb * (highlight * glow.a * additiveMult * 4.0), scene.a);
#endif
}
