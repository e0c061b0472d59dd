// The user interface in screen pixels, y up.
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_edge;
uniform vec2 u_screen;
uniform vec2 u_uvScale;
out vec2 v_uv;
out vec4 v_color;
#ifdef FONT
out float v_edge;
#endif
void main() {
    v_uv = a_uv * u_uvScale;
    v_color = a_color;
#ifdef FONT
    v_edge = a_edge;
#endif
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
