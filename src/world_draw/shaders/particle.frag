in vec3 v_uv;
in vec4 v_colour;
in vec3 v_world;
uniform vec3 eye;
uniform vec3 fog_colour;
uniform float fog_start;
uniform float fog_end;
out vec4 fragment;
void main() {
    vec2 p = v_uv.xy * 2.0 - 1.0;
    float edge;
    if (v_uv.z > 1.5) {  // a glint: a bright core and four thin rays
        vec2 a = abs(p);
        float rays = max(1.0 - a.x * 6.0 - a.y, 1.0 - a.y * 6.0 - a.x);
        edge = max(rays, 1.0 - smoothstep(0.0, 0.35, length(p)));
    } else if (v_uv.z > 0.5) {
        edge = 1.0 - abs(p.x);
    } else {
        edge = 1.0 - smoothstep(0.45, 1.0, length(p));
    }
    if (edge <= 0.0) discard;
    float f = clamp((length(v_world - eye) - fog_start) / max(fog_end - fog_start, 1e-3), 0.0, 1.0);
    fragment = vec4(mix(v_colour.rgb, fog_colour, f), v_colour.a * edge);
}
