// Samples a texture so that the GPU has to fetch it. The effect's blending throws the result away.

#if defined(TEXTURE_2D)
uniform lowp sampler2D texture2d;
#elif defined(TEXTURE_CUBE)
uniform lowp samplerCube CubeMap;
#endif

void main()
{
#if defined(TEXTURE_2D)
    gl_FragColor = texture2D(texture2d, vec2(0.5));
#elif defined(TEXTURE_CUBE)
    gl_FragColor = textureCube(CubeMap, vec3(0.0, 0.0, 1.0));
#else
    gl_FragColor = vec4(0.0);
#endif
}
