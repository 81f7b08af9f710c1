// The map or a marker, cut round by the mask's alpha.

precision mediump float;

uniform sampler2D MaskSampler;
uniform sampler2D DiffuseSampler;
varying highp vec2 vMask;
varying highp vec2 vPicture;

void main()
{
    vec4 picture = texture2D(DiffuseSampler, vPicture);
    gl_FragColor = vec4(picture.rgb, picture.a * texture2D(MaskSampler, vMask).a);
}
