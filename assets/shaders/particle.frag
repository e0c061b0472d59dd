precision mediump float;
in vec4 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    float round = 1.0 - smoothstep(0.55, 1.0, length(v_corner.xy * 2.0 - 1.0));
    float alpha = v_corner.z > 0.5 ? 1.0 : round;
    o_color = vec4(v_color.rgb, v_color.a * alpha);
}
