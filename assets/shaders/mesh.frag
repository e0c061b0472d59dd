// One source for every mesh shader; the backend defines LIT, UNLIT, GLASS, LIQUID, STREAM or
// HIGHLIGHT in front of it.
precision highp float;
precision highp sampler2DShadow;

in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_shadow;
#ifdef STREAM
in vec2 v_uv;
#endif

uniform vec4 u_color;
uniform vec3 u_eye;
uniform vec3 u_lightDirection;  // the way the light travels
uniform vec3 u_lightColor;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadows;  // 1 with a shadow map, 0 without
uniform vec4 u_cut;       // liquids: the masker's plane, shown where dot(xyz, p) <= w
uniform float u_xpos;     // streams: flow offset
uniform float u_time;

out vec4 o_color;

// One tap with the comparison filtered over 2 x 2 texels (percentage-closer filtering in
// the sampler): soft enough at this map size, and cheap on software rasterisers.
float Shadow(vec3 n) {
    if (u_shadows < 0.5) return 1.0;
    vec3 p = v_shadow;
    if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
    float slope = 1.0 - max(dot(n, -u_lightDirection), 0.0);
    return texture(u_shadowMap, vec3(p.xy, p.z - 0.0008 - 0.0025 * slope));
}

// Warm key light with a soft highlight over a sky/ground ambient.
vec3 Lit(vec3 base, vec3 n, vec3 toEye, float shininess, float specular) {
    vec3 toLight = -u_lightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    float shadow = Shadow(n);
    vec3 ambient = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
    vec3 halfway = normalize(toLight + toEye);
    float shine = pow(max(dot(n, halfway), 0.0), shininess) * specular;
    // Wrap the diffuse a little so the shaded side is not flat.
    float wrapped = max((dot(n, toLight) + 0.25) / 1.25, 0.0);
    vec3 light = ambient + u_lightColor * mix(wrapped * 0.35, diffuse, 0.75) * shadow;
    return base * light + u_lightColor * shine * shadow;
}

void main() {
#ifdef LIQUID
    if (dot(u_cut.xyz, v_world) > u_cut.w) discard;
#endif
    vec4 base = u_color * v_color;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(u_eye - v_world);
#if defined(LIT)
    o_color = vec4(Lit(base.rgb, n, toEye, 24.0, 0.18), base.a);
#elif defined(UNLIT)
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
}
