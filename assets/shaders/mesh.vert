// Meshes of the scene, lit by the key light and its shadow map. Opaque lit surfaces (most of
// the screen) are lit here, per vertex, so that a pixel costs one shadow lookup.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;

#ifdef LIT
out vec4 v_ambient;  // rgb: the ambient's share, a: alpha
out vec3 v_direct;   // the key light's share
#else
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
#endif
out vec3 v_shadow;
#ifdef STREAM
out vec2 v_uv;  // only the stream's flow needs it: every varying costs the rasteriser
#endif

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec3 n = normalize(u_normalMatrix * a_normal);
    // The light's projection is orthographic (w stays 1): shadow-map coordinates in 0..1,
    // the depth already biased.
    v_shadow = (u_lightViewProjection * world).xyz * 0.5 + 0.5;
    v_shadow.z -= ShadowBias(n);
#ifdef LIT
    vec4 base = u_color * a_color;
    vec3 ambient, direct;
    Light(base.rgb, n, normalize(u_eye - world.xyz), 24.0, 0.18, ambient, direct);
    v_ambient = vec4(ambient, base.a);
    v_direct = direct;
#else
    v_world = world.xyz;
    v_normal = n;
    v_color = a_color;
#endif
#ifdef STREAM
    v_uv = a_uv;
#endif
    gl_Position = u_viewProjection * world;
}
