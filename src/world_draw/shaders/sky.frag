in vec3 v_ray;
uniform vec3 zenith;
uniform vec3 horizon;
uniform vec3 ground;
uniform vec3 sun_direction;
uniform vec3 sun_colour;
out vec4 fragment;
void main() {
    vec3 dir = normalize(v_ray);
    // Below the horizon the sky stays the horizon's (the fog's) colour for a while, so the
    // world's edge past the draw distance melts into it.
    vec3 c = dir.y >= 0.0 ? mix(horizon, zenith, sqrt(dir.y))
                          : mix(horizon, ground, smoothstep(0.08, 0.6, -dir.y));
    float sun = max(dot(dir, -sun_direction), 0.0);
    float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    c += sun_colour * (step(0.9994, sun) * 1.5 + s16 * 0.2);
    fragment = vec4(c, 1.0);
}
