// The scene, drawn below the screen's resolution, scaled up to it with bilinear filtering.
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_scene;
out vec4 o_color;
void main() {
    o_color = texture(u_scene, v_uv);
}
