/*
 * Supplies the value types for positions, rotations, colours and transforms, plus scalar and angle
 * helpers. Quaternions are built from Vec3 axes, Mat4::TRS combines them with position and scale,
 * and products of either kind apply the right-hand operand first. The types hold plain floats and
 * share no state, so copies are independent. Normalising a near-zero vector gives zero, and a
 * near-zero quaternion gives identity, so callers get no NaN from that division.
 */
#pragma once
// Small vector / quaternion / matrix library used by every facility.
// Conventions: left-handed Y-up world: +X right, +Y up, +Z forward (the camera looks along +Z).
// Positive heading turns +Z towards +X (clockwise seen from above).
// Euler angles are degrees: X pitch, Y heading, Z roll, applied roll, then pitch, then heading.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orin {

constexpr float kPi = 3.14159265358979323846f;
// Interfaces here take and return degrees while the standard trigonometric functions use radians,
// so conversion happens next to those calls.
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison of components; results of different calculations may differ in the last
    // bits.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Vectors no longer than 1e-8 become zero, so the result has length 1 or 0.
    Vec2 Normalized() const { float l = Length(); return l > 1e-8f ? *this / l : Vec2{}; }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped, unlike Vec3::Lerp: t = 1.5 goes half the distance beyond b.
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    // Index 0 is x and 1 is y; other values, even out of range, select z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root when lengths are only compared with a threshold, which must then be
    // squared as well.
    float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const { float l = Length(); return l > 1e-8f ? *this / l : Vec3{}; }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping the operands negates the result. In these axes Cross(Up, Forward)
    // is Right.
    static Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    static Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Moves a towards b without overshooting. From 0 to 10 along X with maxStep 3, repeated calls
    // give 3, 6, 9 and then exactly b.
    static Vec3 MoveTowards(const Vec3& a, const Vec3& b, float maxStep) {
        Vec3 d = b - a;
        float l = d.Length();
        if (l <= maxStep || l < 1e-8f) return b;
        return a + d / l * maxStep;
    }
    // Angle between two directions in degrees, 0..180.
    static float Angle(const Vec3& a, const Vec3& b) {
        float d = a.Length() * b.Length();
        // A zero-length input has no direction, and the angle is reported as 0.
        if (d < 1e-12f) return 0;
        // The clamp keeps a rounded cosine such as 1.0000001 from making acos return NaN.
        return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
    }
    // Removes the part of v along n. Dividing by the squared length means n need not be a unit
    // vector: v = (1, 2, 3) with n = (0, 2, 0) gives (1, 0, 3). A zero n returns v unchanged.
    static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
        float l2 = n.SqrLength();
        if (l2 < 1e-12f) return v;
        return v - n * (Dot(v, n) / l2);
    }
};
inline constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Use w = 1 for points, which translation moves, and w = 0 for directions, which it does not.
    constexpr Vec4(const Vec3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    Vec3 xyz() const { return {x, y, z}; }
};

// A rotation, identity by default. Operations that rotate or convert to angles or matrices expect
// unit length unless they normalise for themselves.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    // Compares components, so q and -q are unequal although they rotate alike; Angle treats them
    // as the same.
    bool operator==(const Quat&) const = default;

    // The product a * b rotates by b first and then by a.
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y,
                w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w,
                w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Needs a unit quaternion. For 90 degrees about Y and v = (0, 0, 1), t * w is (1, 0, 0) and
    // the last cross product is (0, 0, -1), so the sum is (1, 0, 0).
    Vec3 operator*(const Vec3& v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vec3 q{x, y, z};
        Vec3 t = Vec3::Cross(q, v) * 2.0f;
        return v + t * w + Vec3::Cross(q, t);
    }
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        if (l < 1e-12f) return Identity();
        return {x / l, y / l, z / l, w / l};
    }
    // Negates the vector part and divides by the squared length, so it also inverts quaternions
    // that are not of unit length.
    Quat Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        if (n < 1e-12f) return Identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // The axis may have any length but zero. A zero axis leaves only w = cos(h), which is not a
    // unit quaternion in general.
    static Quat AngleAxis(float degrees, const Vec3& axis) {
        Vec3 a = axis.Normalized();
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Heading (Y) * pitch (X) * roll (Z): roll applied first, heading last.
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
    }
    static Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;

    // Rotation whose +Z looks along forward with +Y as close to up as possible.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    static Quat FromToRotation(const Vec3& from, const Vec3& to);
    // Slerp and Lerp clamp t to 0..1 and take the shorter way round.
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    static float Angle(const Quat& a, const Quat& b) {
        // The absolute value makes q and -q count as equal, so the result lies in 0..180 degrees.
        // The upper limit guards acos against rounding.
        float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
        // Angles below about 0.16 degrees read as exactly 0, because acos is too imprecise so
        // close to 1.
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
    }
    // Turns by at most maxDegrees: 90 degrees apart with a limit of 30 gives Slerp at t = 1/3.
    // Since Angle reads tiny differences as 0, it then returns to exactly.
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
        float a = Angle(from, to);
        if (a <= maxDegrees || a < 1e-4f) return to;
        return Slerp(from, to, maxDegrees / a);
    }
};

// Channels are floats with 1 as full strength, opaque white by default. Arithmetic does not clamp,
// so sums may exceed 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color RGB255(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr bool operator==(const Color&) const = default;
    // Scales alpha too: White() * 0.5f is half transparent. Follow with WithAlpha to dim the
    // colour alone.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static Color Lerp(const Color& x, const Color& y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    Color WithAlpha(float na) const { return {r, g, b, na}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

// Column-major 4x4 matrix (m[col*4 + row]), as GL expects.
struct Mat4 {
    // Identity by default, with each group of four being a column. Translation sits in m[12],
    // m[13] and m[14], that is at(0, 3) to at(2, 3).
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    // The product applies o first. It is collected in a separate matrix, so m = m * o works.
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    Vec4 operator*(const Vec4& v) const {
        return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
                at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
                at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
                at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
    }
    Vec3 MultiplyPoint(const Vec3& p) const {
        Vec4 r = *this * Vec4(p, 1.0f);
        // Projections change w, so the result is divided by it. With w close to zero the division
        // is skipped and the undivided coordinates are returned.
        return std::fabs(r.w) > 1e-12f && r.w != 1.0f ? Vec3{r.x / r.w, r.y / r.w, r.z / r.w} : r.xyz();
    }
    // w = 0 leaves translation out, so only rotation and scale act on the vector.
    Vec3 MultiplyVector(const Vec3& v) const { return (*this * Vec4(v, 0.0f)).xyz(); }
    static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at eye looking along its +Z (the camera convention of this engine).
    static Mat4 LookAtView(const Vec3& eye, const Quat& rotation);
    Mat4 Inverse() const;
    Mat4 Transposed() const {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) r.at(i, j) = at(j, i);
        return r;
    }
};

// Scalar helpers with the angle conventions the game code relies on.
namespace mathf {
// lo must not exceed hi; std::clamp has undefined behaviour otherwise.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of a division by zero. The range may run downwards: InverseLerp(10, 0,
// 2.5) is 0.75.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Rounding down, not towards zero, keeps negative input in range: Repeat(-30, 360) is 330. length
// must be positive. The clamp absorbs rounding, so the result can equal length.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw difference is -340, which becomes 20; from 10 to 350 it is 340, which
    // becomes -20 below.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// Interpolates angles the short way round.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Returns t itself once within maxDelta, so repeated steps arrive exactly and do not oscillate.
inline float MoveTowards(float c, float t, float maxDelta) {
    if (std::fabs(t - c) <= maxDelta) return t;
    return c + (t > c ? maxDelta : -maxDelta);
}
// Steps the short way round without wrapping the result: from 350 towards 10 by 15 gives 365. Once
// closer than maxDelta it returns t as given.
inline float MoveTowardsAngle(float c, float t, float maxDelta) {
    float d = DeltaAngle(c, t);
    if (-maxDelta < d && d < maxDelta) return t;
    return MoveTowards(c, c + d, maxDelta);
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t² - 2t³ has zero slope at both ends. At t = 0.25 it gives 0.15625, so from 0 to
    // 10 the result is 1.5625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline bool Approximately(float a, float b) {
    // The tolerance grows with the values, about 0.001 near 1000, and does not fall below 8e-6,
    // which lets values around zero compare equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}
// Runs up to length and back down: with length 3, t = 4 gives 2 and t = 6 gives 0.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Normalises an angle into [0, 360).
inline float WrapAngle360(float a) {
    // fmod keeps the sign of its input, so -30 stays -30 until 360 is added.
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative value plus 360 can round to exactly 360, which must become 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
}  // namespace mathf

// dt comes before maxSpeed here, while the scalar version takes maxSpeed first. Both are floats,
// so swapped arguments still compile.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = 1e30f);

}  // namespace orin
