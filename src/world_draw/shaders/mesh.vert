// The world's meshes. Variants (TEXTURED, LAMPS, SHADOWS, BATCHED, VERTEX_FOG) come as defines
// before this text: a software renderer pays for every value carried to a pixel, so each
// surface gets only what it uses. Colour and the light of the sun and the sky are put together
// per vertex (exact for flat faces); lamps, the shadow and fog per pixel, or fog per vertex
// (VERTEX_FOG) on small faces, where the distance to the eye hardly bends across a triangle.
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
#if BATCHED
layout(location = 3) in vec4 vertex_colour;
layout(location = 4) in vec3 vertex_emission;
#endif
uniform mat4 model;
uniform mat3 normal_matrix;
uniform mat4 view_projection;
uniform vec2 tex_offset;
uniform vec2 tex_scale;
uniform vec3 sun_direction;
uniform vec3 sun_colour;
uniform vec3 ambient;
uniform vec4 colour;
uniform vec3 emission;
uniform int unlit;
#if VERTEX_FOG
uniform vec3 eye;
uniform vec2 fog_curve;
out float v_fog;
#endif
#if SHADOWS
uniform mat4 shadow_vp;
out vec3 v_shadow;
out vec3 v_ambient;
out vec3 v_sun;
#else
out vec3 v_light;
#endif
#if LAMPS
out vec3 v_world;
out vec3 v_normal;
out vec3 v_base;
#endif
#if TEXTURED
out vec2 v_uv;
#endif
void main() {
    vec4 w = model * vec4(position, 1.0);
    vec3 n = normalize(normal_matrix * normal);
    vec3 base = colour.rgb;
    vec3 emit = emission;
#if BATCHED
    base *= vertex_colour.rgb;
    emit += vertex_emission;
#endif
    // Soft low-poly light: the ambient a little brighter on faces that look up.
    vec3 sky_light = unlit == 1 ? vec3(1.0) : ambient * (0.8 + 0.2 * n.y);
    vec3 sun_light = unlit == 1 ? vec3(0.0) : sun_colour * max(dot(n, -sun_direction), 0.0);
#if TEXTURED
    // The glow goes on after the pattern, in the fragment shader: a textured surface is one
    // material, its glow the same all over.
    vec3 glow = vec3(0.0);
    v_uv = uv * tex_scale + tex_offset;
#else
    vec3 glow = emit;
#endif
#if SHADOWS
    v_ambient = base * sky_light + glow;
    v_sun = base * sun_light;
    vec4 s = shadow_vp * w;
    v_shadow = s.xyz / s.w * 0.5 + 0.5;
#else
    v_light = base * (sky_light + sun_light) + glow;
#endif
#if LAMPS
    v_world = w.xyz;
    v_normal = n;
    v_base = base;
#endif
#if VERTEX_FOG
    v_fog = length(w.xyz - eye) * fog_curve.x + fog_curve.y;
#endif
    gl_Position = view_projection * w;
}
