// The world's meshes, per pixel (see mesh.vert for the variants).
#if SHADOWS
in vec3 v_shadow;
in vec3 v_ambient;
in vec3 v_sun;
uniform sampler2DShadow shadow_map;
uniform int shadow_mode;  // 1 one sample, 2 four
uniform float shadow_texel;
#else
in vec3 v_light;
#endif
#if LAMPS
in vec3 v_world;
in vec3 v_normal;
in vec3 v_base;
uniform int point_count;
uniform vec4 point_position[8];  // xyz, range: only the lamps that reach this object
uniform vec3 point_colour[8];    // colour x intensity
uniform vec3 point_direction[8];
uniform float point_cone[8];     // cosine of a spot's half angle; -2 for a lamp all round
#endif
#if TEXTURED
in vec2 v_uv;
uniform vec3 emission;
uniform sampler2D pattern;
uniform vec3 pane_glow;  // lit windows after dark (the "windows" pattern's panes)
#endif
uniform vec4 colour;
uniform vec3 fog_colour;
#if VERTEX_FOG
in float v_fog;
#else
// The distance to the eye from the pixel's place on the screen and its depth, with nothing
// carried from the vertices: the depth along the view (from 1 / w under a perspective, from z
// under an orthographic camera) times the length of the view ray through the pixel per unit of
// depth. The ray's slope is linear in the pixel's position (xy: scale, zw: offset).
uniform vec4 fog_ray;
uniform vec3 fog_depth;  // depth = x / w + y * z + z
uniform vec2 fog_curve;  // fog = clamp(distance * x + y, 0, 1)
// Rain on what lies flat: darker, with the sky's sheen growing towards grazing angles (seen from
// the eye's height over the ground at the pixel's distance).
uniform float wet;
uniform vec3 sheen;
uniform float eye_height;
#endif
out vec4 fragment;
#if SHADOWS
float sunlit() {
    if (any(lessThan(v_shadow, vec3(0.0))) || any(greaterThan(v_shadow, vec3(1.0)))) return 1.0;
    vec3 p = vec3(v_shadow.xy, v_shadow.z - 0.0015);
    if (shadow_mode == 1) return texture(shadow_map, p);
    float t = shadow_texel;
    return 0.25 * (texture(shadow_map, p + vec3(-t, -t, 0.0)) + texture(shadow_map, p + vec3(t, -t, 0.0)) +
                   texture(shadow_map, p + vec3(-t, t, 0.0)) + texture(shadow_map, p + vec3(t, t, 0.0)));
}
#endif
void main() {
#if SHADOWS
    vec3 lit = v_ambient + v_sun * (0.35 + 0.65 * sunlit());
#else
    vec3 lit = v_light;
#endif
#if LAMPS
    vec3 n = normalize(v_normal);
    vec3 lamps = vec3(0.0);
    for (int i = 0; i < point_count; ++i) {
        vec3 d = point_position[i].xyz - v_world;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float fall = max(1.0 - dist / point_position[i].w, 0.0);
        float spot = 1.0;
        if (point_cone[i] > -1.5)
            spot = smoothstep(point_cone[i], point_cone[i] + 0.08, dot(-l, point_direction[i]));
        lamps += point_colour[i] * (max(dot(n, l), 0.0) * 0.7 + 0.3) * fall * fall * spot;
    }
    lit += v_base * lamps;
#endif
    float alpha = colour.a;
#if TEXTURED
    vec4 t = texture(pattern, v_uv);
    // Only the panes glow (0.35 in the pattern), not their frames (0.72).
    lit = lit * t.rgb + emission + pane_glow * clamp((0.7 - t.r) / 0.35, 0.0, 1.0);
    alpha *= t.a;
#endif
#if VERTEX_FOG
    float f = clamp(v_fog, 0.0, 1.0);
#else
    vec2 slope = gl_FragCoord.xy * fog_ray.xy + fog_ray.zw;
    float depth = fog_depth.x / gl_FragCoord.w + fog_depth.y * gl_FragCoord.z + fog_depth.z;
    float distance = depth * sqrt(1.0 + dot(slope, slope));
    float f = clamp(distance * fog_curve.x + fog_curve.y, 0.0, 1.0);
    if (wet > 0.0) {
        float graze = 1.0 - clamp(eye_height / max(distance, 0.1), 0.0, 1.0);
        float g2 = graze * graze;
        lit = lit * (1.0 - 0.4 * wet) + sheen * (wet * (0.05 + 0.5 * g2 * g2));
    }
#endif
    fragment = vec4(mix(lit, fog_colour, f), alpha);
}
