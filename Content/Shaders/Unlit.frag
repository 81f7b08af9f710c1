// The fragment stage of the built-in effects: the vertex colour times every texture that the defines switch on.

// Full precision: the software renderer keeps lower precisions in half floats and converts them round each operation.
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
precision highp sampler2D;
precision highp samplerCube;
#else
precision mediump float;
#endif

varying vec4 vColor;

#ifdef TEXTURED
uniform sampler2D Texture;
varying vec2 vTexCoord0;
#endif

#ifdef SPLIT_ALPHA
uniform sampler2D Texture_alpha;
uniform vec4 Texture_alphachannelmask;
#endif

#ifdef SECOND_TEXTURE
uniform sampler2D Texture1;
varying vec2 vTexCoord1;
#endif

#ifdef CUBE_MAP
uniform samplerCube Texture;
varying vec3 vDirection;
#endif

void main()
{
    vec4 color = vColor;
#if defined(SPLIT_ALPHA)
    color.rgb *= texture2D(Texture, vTexCoord0).rgb;
    color.a *= dot(texture2D(Texture_alpha, vTexCoord0), Texture_alphachannelmask);
#elif defined(TEXTURED)
    color *= texture2D(Texture, vTexCoord0);
#endif
#ifdef SECOND_TEXTURE
    color *= texture2D(Texture1, vTexCoord1);
#endif
#ifdef CUBE_MAP
    color *= textureCube(Texture, vDirection);
#endif
    gl_FragColor = color;
}
