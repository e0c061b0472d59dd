// Shared by mesh.vert and mesh.frag: the light's uniforms (one precision in both stages) and
// the lighting.
precision highp float;

uniform vec3 u_eye;
uniform vec3 u_lightDirection;  // the way the light travels
uniform vec3 u_lightColor;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform vec4 u_color;

// The depth bias of a shadow lookup: more where the light grazes the surface.
float ShadowBias(vec3 n) {
    float slope = 1.0 - max(dot(n, -u_lightDirection), 0.0);
    return 0.0008 + 0.0025 * slope;
}

// Warm key light with a soft highlight over a sky/ground ambient, split into what shows
// everywhere (ambient) and what the key light adds where it is not shadowed (direct).
void Light(vec3 base, vec3 n, vec3 toEye, float shininess, float specular, out vec3 ambient,
           out vec3 direct) {
    vec3 toLight = -u_lightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 halfway = normalize(toLight + toEye);
    float shine = pow(max(dot(n, halfway), 0.0), shininess) * specular;
    // Wrap the diffuse a little so the shaded side is not flat.
    float wrapped = max((dot(n, toLight) + 0.25) / 1.25, 0.0);
    ambient = base * mix(u_ground, u_sky, n.y * 0.5 + 0.5);
    direct = u_lightColor * (base * mix(wrapped * 0.35, diffuse, 0.75) + shine);
}
