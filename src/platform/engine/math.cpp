/*
 * Implements the longer rotation, matrix and smoothing routines. Rotations are built as unit
 * quaternions and become matrices in TRS, which LookAtView reuses for the camera. Matrices start
 * as identity, so routines that set only some elements depend on that default. Degenerate
 * directions and singular matrices get a defined fallback instead of a division by zero. The only
 * state carried between calls is the velocity that callers of SmoothDamp keep.
 */
#include "platform/engine/math.h"

namespace orin {

// Reads the angles from elements of the rotation matrix written in quaternion terms. Pitch comes
// from an arcsine, so it lies within 90 degrees of level: Euler(100, 0, 0) comes back as about
// (80, 180, 180), the same rotation in other angles.
Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    Quat q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Reached within about 0.26 degrees of straight up or down, where heading and roll turn about
    // the same axis and only their combination can be recovered.
    if (std::fabs(sinX) > 0.99999f) {
        // Gimbal lock: fold roll into heading.
        ex = std::asin(sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0.0f;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    return {mathf::WrapAngle360(ex * kRad2Deg), mathf::WrapAngle360(ey * kRad2Deg),
            mathf::WrapAngle360(ez * kRad2Deg)};
}

// Builds three perpendicular axes and converts that matrix to a quaternion. Neither input needs
// unit length; a zero forward gives identity.
Quat Quat::LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    Vec3 f = forwardIn.Normalized();
    if (f.SqrLength() < 1e-12f) return Identity();
    Vec3 r = Vec3::Cross(upIn, f);
    if (r.SqrLength() < 1e-10f) {
        // forward parallel to up: pick any perpendicular right.
        r = Vec3::Cross(std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f);
        // Leaves the part of the helper axis that is perpendicular to f. For f = (0, 1, 0) the
        // helper is Right, so r is (1, 0, 0) and u becomes (0, 0, -1).
        r = Vec3::Cross(f, r);
    }
    r = r.Normalized();
    // f and r are perpendicular unit vectors, so u already has length 1.
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix columns: r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch takes the square root for a component that is well away from zero and makes s
    // four times that component. Dividing by s then stays accurate, which the trace form alone
    // would not near a 180 degree turn.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return q.Normalized();
}

// Finds the shortest turn between two directions. A zero input gives d = 0 and a zero cross
// product, which ends as identity.
Quat Quat::FromToRotation(const Vec3& fromIn, const Vec3& toIn) {
    Vec3 a = fromIn.Normalized(), b = toIn.Normalized();
    float d = Vec3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return Identity();
    // Opposite directions have a zero cross product, so a half turn about some axis perpendicular
    // to a is used; Up replaces Right when a lies along X.
    if (d < -1.0f + 1e-6f) {
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        if (axis.SqrLength() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), whose ratio is tan(angle /
    // 2), so normalising gives the half-angle form without trigonometry.
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

// Turns at constant speed between unit quaternions.
Quat Quat::Slerp(const Quat& a, const Quat& bIn, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quat b = bIn;
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one makes the path take the shorter way.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Close together, sin(th) nears zero and the division below loses accuracy, while a straight
    // blend is almost identical.
    if (d > 0.9995f) return Lerp(a, b, t);
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

// Blends the components and renormalises. It is cheaper than Slerp but turns unevenly over large
// angles.
Quat Quat::Lerp(const Quat& a, const Quat& bIn, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quat b = bIn;
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

// Equals translate * rotate * scale, so a point is scaled first and moved last. Each of the first
// three columns is a rotated axis times its scale. q must have unit length, or the rotation part
// is distorted.
Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r.at(1, 0) = (2 * (xy + wz)) * s.x;
    r.at(2, 0) = (2 * (xz - wy)) * s.x;
    r.at(3, 0) = 0;
    r.at(0, 1) = (2 * (xy - wz)) * s.y;
    r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r.at(2, 1) = (2 * (yz + wx)) * s.y;
    r.at(3, 1) = 0;
    r.at(0, 2) = (2 * (xz + wy)) * s.z;
    r.at(1, 2) = (2 * (yz - wx)) * s.z;
    r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.at(3, 2) = 0;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    r.at(3, 3) = 1;
    return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    // Clears the identity default; a 1 left at (3, 3) would spoil the divide by depth.
    for (float& v : r.m) v = 0;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = (f + n) / (n - f);
    r.at(2, 3) = 2 * f * n / (n - f);
    // Makes w equal to -z, so view z = -n lands at depth -1 and z = -f at +1 after the divide.
    r.at(3, 2) = -1;
    return r;
}

// Maps the box to -1..1 on each axis: with l = 0 and rr = 800, x = 0 goes to -1 and x = 800 to 1.
// Opposite bounds must differ. The bottom row keeps its identity values, so w stays 1.
Mat4 Mat4::Ortho(float l, float rr, float b, float t, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 2 / (rr - l);
    r.at(1, 1) = 2 / (t - b);
    r.at(2, 2) = -2 / (f - n);
    r.at(0, 3) = -(rr + l) / (rr - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::LookAtView(const Vec3& eye, const Quat& rot) {
    // Camera looks along its +Z in a left-handed world; GL looks along -Z, so flip Z only
    // (which also mirrors triangle winding: the GL backend treats clockwise as front).
    Quat inv = rot.Inverse();
    Mat4 r = TRS(Vec3{}, inv, Vec3::One());
    // The offset must be turned into camera axes too. With eye (0, 0, -10) and no rotation, the
    // world origin moves to z = 10 and the flip makes it -10, in front of a GL camera.
    Vec3 t = inv * (-eye);
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    Mat4 flip;
    flip.at(2, 2) = -1;
    return flip * r;
}

// Divides the matrix of cofactors by the determinant, so it handles general matrices, projections
// included.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A nearly singular matrix gives identity, with no error signal. A uniform scale of 1e-7 has
    // determinant 1e-21 and falls here.
    if (std::fabs(det) < 1e-20f) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}

namespace mathf {
// Advances a critically damped spring by one step. The caller keeps velocity between calls and
// passes it back unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) without calling exp: for x = 1 it gives 0.3683 against 0.3679.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float orig = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the distance the spring sees: maxSpeed 10 and smoothTime 0.5 allow
    // 5 units. target is then moved to match the shortened distance, and orig keeps the real goal.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step passed the real goal. The value then stops on it and velocity becomes
    // zero.
    if ((orig - current > 0.0f) == (out > orig)) {
        out = orig;
        velocity = dt > 0 ? (out - orig) / dt : 0.0f;
    }
    return out;
}
}  // namespace mathf

// Smooths each axis on its own, so maxSpeed limits each component and not the length of the
// movement.
Vec3 SmoothDamp(const Vec3& c, const Vec3& t, Vec3& v, float smoothTime, float dt, float maxSpeed) {
    return {mathf::SmoothDamp(c.x, t.x, v.x, smoothTime, maxSpeed, dt),
            mathf::SmoothDamp(c.y, t.y, v.y, smoothTime, maxSpeed, dt),
            mathf::SmoothDamp(c.z, t.z, v.z, smoothTime, maxSpeed, dt)};
}

}  // namespace orin
