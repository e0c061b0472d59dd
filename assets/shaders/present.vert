// The scene's image over the parts of the screen the interface leaves uncovered; positions
// in screen pixels.
layout(location = 0) in vec2 a_position;
uniform vec2 u_screen;
out vec2 v_uv;
void main() {
    v_uv = a_position / u_screen;
    gl_Position = vec4(v_uv * 2.0 - 1.0, 0.0, 1.0);
}
