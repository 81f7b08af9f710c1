// Puts one point in the middle of the viewport, whatever the transforms are.

attribute highp vec4 Position;

void main()
{
    gl_Position = Position;
    gl_PointSize = 1.0;
}
