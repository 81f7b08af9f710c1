// The race minimap, in screen pixels. The first texture pair spans the minimap's square and places the round mask;
// the second, through DifMatrix, the map around the player, or a marker's picture.

attribute highp vec4 Position;
attribute highp vec2 TexCoord0;
attribute highp vec2 TexCoord1;
uniform highp mat4 WorldViewProjection;
uniform highp mat4 DifMatrix;
varying highp vec2 vMask;
varying highp vec2 vPicture;

void main()
{
    gl_Position = WorldViewProjection * Position;
    vMask = TexCoord0;
    vPicture = (DifMatrix * vec4(TexCoord1, 1.0, 1.0)).xy;
}
