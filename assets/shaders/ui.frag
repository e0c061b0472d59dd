// FONT: the texture is a signed distance field (0.5 at the outline). PLAIN: a colour, no
// texture (plain rectangles: a texture fetch is most of a software rasteriser's cost).
// Otherwise a sprite with premultiplied alpha. The output is premultiplied too.
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
#ifdef FONT
in float v_edge;  // the field's change across a screen pixel
#endif
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
#if defined(FONT)
    float distance = texture(u_texture, v_uv).r;
    // fwidth() would give the same, a pixel's change, at a software rasteriser's dearest.
    float width = max(v_edge * 1.25, 0.02);
    float alpha = smoothstep(0.5 - width, 0.5 + width, distance);
    float a = v_color.a * alpha;
    o_color = vec4(v_color.rgb * a, a);
#elif defined(PLAIN)
    o_color = vec4(v_color.rgb * v_color.a, v_color.a);
#else
    o_color = texture(u_texture, v_uv) * vec4(v_color.rgb * v_color.a, v_color.a);
#endif
}
