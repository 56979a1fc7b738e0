// A triangle that covers the screen, at the far plane.
uniform mat4 inverse_view_projection;
out vec3 v_ray;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    // Points on the near and far planes are a plane's distance from the eye all over the
    // screen, so the ray between them interpolates exactly across the triangle.
    vec4 a = inverse_view_projection * vec4(p, -1.0, 1.0);
    vec4 b = inverse_view_projection * vec4(p, 1.0, 1.0);
    v_ray = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
