/*
 * Does the rotation arithmetic and the bounding rectangle behind math.h. euler() multiplies three
 * axis_angle() turns, and to_euler() undoes exactly that order, so the two must change together.
 * The formulas expect unit quaternions: inverse() merely negates x, y and z, and operator* does
 * not renormalise.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float wrap_degrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Rounding can turn a tiny negative angle into 360 itself; snapping to 0 keeps the result
    // below 360.
    if (d >= 359.9999f) d = 0;
    return d;
}
}  // namespace

float signed_degrees(float degrees) {
    // Shifting by 180 puts the wrap at the half turn: 270 becomes 450, then 90, then -90.
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    return degrees - 180.0f;
}

Quat Quat::axis_angle(Vec3 axis, float degrees) {
    Vec3 n = normalized(axis);
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {std::cos(half), n.x * s, n.y * s, n.z * s};
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Vec3 Quat::rotate(Vec3 v) const {
    // Equals q * v * inverse(q) for a unit q, with two cross products instead of two quaternion
    // products.
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

// Applying z, then x, then y to a vector is the product y * x * z.
Quat Quat::euler(Vec3 d) {
    return axis_angle({0, 1, 0}, d.y) * axis_angle({1, 0, 0}, d.x) * axis_angle({0, 0, 1}, d.z);
}

Vec3 Quat::to_euler() const {
    // Inverse of euler() for R = Ry * Rx * Rz.
    float sx = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float ax, ay, az;
    // With x near 90 degrees either way, y and z turn about the same line, so z is set to 0 and y
    // carries the whole turn.
    if (std::fabs(sx) > 0.99999f) {
        ax = std::asin(sx);
        ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        az = 0;
    } else {
        ax = std::asin(sx);
        ay = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        az = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    return {wrap_degrees(ax * kRadToDeg), wrap_degrees(ay * kRadToDeg),
            wrap_degrees(az * kRadToDeg)};
}

float angle_between(Quat a, Quat b) {
    // atan2 of the relative rotation keeps precision near 0, where acos of a float does not.
    Quat r = a.inverse() * b;
    double v = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    // q and -q are the same orientation, so the sign of w is dropped and the result stays within 0
    // to 180.
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(double(r.w))) * kRadToDeg);
}

Quat slerp(Quat a, Quat b, float t) {
    float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // Negating b keeps its orientation but puts it on a's side, which makes the blend take the
    // shorter way.
    if (d < 0) b = {-b.w, -b.x, -b.y, -b.z};
    Quat q{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
           a.z + (b.z - a.z) * t};
    float n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    return n > 0 ? Quat{q.w / n, q.x / n, q.y / n, q.z / n} : b;
}

Rect bounds_xy(std::span<const Vec3> points) {
    if (points.empty()) return {};
    // Starts from a real point, since starting at 0 would pull the origin into the rectangle.
    float minx = points[0].x, maxx = minx, miny = points[0].y, maxy = miny;
    for (const Vec3& p : points) {
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    return {minx, miny, maxx - minx, maxy - miny};
}

}  // namespace engine
