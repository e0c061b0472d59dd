// Camera-facing particle quads, built on the CPU.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_corner;  // corner uv, square flag, unused
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec4 v_corner;
out vec4 v_color;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
