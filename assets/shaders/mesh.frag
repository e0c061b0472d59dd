// One source for every mesh shader; mesh.json declares them, each with the define (LIT, UNLIT,
// GLASS, LIQUID, STREAM or HIGHLIGHT) the backend puts in front of it. Colours need no more than medium precision; the shadow lookup and
// the liquid's cut keep high.
precision mediump float;
precision highp sampler2DShadow;

#ifdef LIT
in vec4 v_ambient;
in vec3 v_direct;
#else
in highp vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
#endif
in highp vec3 v_shadow;
#ifdef STREAM
in vec2 v_uv;
#endif

uniform sampler2DShadow u_shadowMap;
uniform float u_shadows;  // 1 with a shadow map, 0 without
uniform highp vec4 u_cut;  // liquids: the masker's plane, shown where dot(xyz, p) <= w
uniform float u_xpos;      // streams: flow offset
uniform highp float u_time;

out vec4 o_color;

// One tap with the comparison filtered over 2 x 2 texels (percentage-closer filtering in
// the sampler): soft enough at this map size, and cheap on software rasterisers.
float Shadow() {
    if (u_shadows < 0.5) return 1.0;
    highp vec3 p = v_shadow;
    if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
    return texture(u_shadowMap, p);
}

#ifndef LIT
vec3 Lit(vec3 base, vec3 n, vec3 toEye, float shininess, float specular) {
    vec3 ambient, direct;
    Light(base, n, toEye, shininess, specular, ambient, direct);
    return ambient + direct * Shadow();
}
#endif

void main() {
#if defined(LIT)
    o_color = vec4(v_ambient.rgb + v_direct * Shadow(), v_ambient.a);
#else
#ifdef LIQUID
    if (dot(u_cut.xyz, v_world) > u_cut.w) discard;
#endif
    vec4 base = u_color * v_color;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(u_eye - v_world);
#if defined(UNLIT)
    o_color = base;
#elif defined(GLASS)
    float rim = pow(1.0 - abs(dot(n, toEye)), 3.0);
    vec3 tint = Lit(base.rgb, n, toEye, 64.0, 0.9);
    o_color = vec4(tint + rim * 0.25, clamp(base.a * 0.3 + rim * 0.45, 0.0, 1.0));
#elif defined(LIQUID)
    vec3 colour = Lit(base.rgb, n, toEye, 32.0, 0.35);
    // Seen from above through the cut, the inside reads as the liquid's surface.
    if (!gl_FrontFacing) colour = base.rgb * (u_sky + u_lightColor * 0.6);
    o_color = vec4(colour, clamp(base.a * 0.85 + 0.1, 0.0, 1.0));
#elif defined(STREAM)
    float flow = 0.88 + 0.12 * sin((v_uv.y * 6.0 - u_xpos - u_time * 3.0) * 6.2831);
    o_color = vec4(Lit(base.rgb * flow, n, toEye, 32.0, 0.3), base.a);
#elif defined(HIGHLIGHT)
    float edge = 1.0 - abs(dot(n, toEye));
    o_color = vec4(base.rgb, base.a * (0.55 + 0.45 * edge));
#endif
#endif
}
