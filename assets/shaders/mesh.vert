// Meshes of the scene, lit by the key light and its shadow map.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;

out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_shadow;
#ifdef STREAM
out vec2 v_uv;  // only the stream's flow needs it: every varying costs the rasteriser
#endif

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_color = a_color;
    // The light's projection is orthographic (w stays 1): shadow-map coordinates in 0..1.
    v_shadow = (u_lightViewProjection * world).xyz * 0.5 + 0.5;
#ifdef STREAM
    v_uv = a_uv;
#endif
    gl_Position = u_viewProjection * world;
}
