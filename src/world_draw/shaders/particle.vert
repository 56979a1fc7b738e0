// Effect particles: soft round blobs, or streaks (rain) fading at their sides.
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 uv;  // z: 0 a round blob, 1 a streak, 2 a glint
layout(location = 2) in vec4 colour;
uniform mat4 view_projection;
out vec3 v_uv;
out vec4 v_colour;
out vec3 v_world;
void main() {
    v_uv = uv;
    v_colour = colour;
    v_world = position;
    gl_Position = view_projection * vec4(position, 1.0);
}
