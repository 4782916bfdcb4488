#pragma once
// Vectors, quaternions, colours, matrices, rectangles, bounds and the scalar helpers (Mathf).
//
// Conventions of the engine layer:
//   * left-handed, +Y up, +X right, +Z forward;
//   * angles are in degrees everywhere in the public API;
//   * Euler angles apply Z first, then X, then Y:  Euler(x, y, z) = AngleAxis(y, up) *
//     AngleAxis(x, right) * AngleAxis(z, forward);
//   * a positive rotation about +Y turns +Z toward +X; about +X turns +Y toward +Z (so +Z toward
//     -Y); about +Z turns +X toward +Y.
//   * Cross(right, up) == forward.
// Numerically these are the usual textbook formulas, so glm does the heavy lifting; only the
// reading of the axes is left-handed. All types are plain aggregates of floats (trivially copyable)
// so they can be copied and serialised freely.
#include <glm/ext/quaternion_float.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

struct Vector3;

// ---------------------------------------------------------------------------------------------
// Mathf: scalar helpers.
// ---------------------------------------------------------------------------------------------
namespace detail {
// True for a call that mixes number types with at least one floating-point argument, e.g.
// Clamp(x, 0, 1) with a float x: such calls use the float overload (as the game code expects).
template <class... T>
concept MixedFloatArgs = (std::is_arithmetic_v<T> && ...) && !(std::is_same_v<T, float> && ...) &&
                         !(std::is_integral_v<T> && ...);
}  // namespace detail

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // The smallest positive (denormal) float, as the engine defines it.
    static constexpr float Epsilon = 1.401298e-45f;

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    template <class A, class B, class C>
    requires detail::MixedFloatArgs<A, B, C>
    static constexpr float Clamp(A value, B min, C max) {
        return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
    }
    static constexpr float Clamp01(float value) {
        return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    template <std::floating_point T>
    requires(!std::is_same_v<T, float>) static constexpr float Abs(T f) { return Abs(static_cast<float>(f)); }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    template <class A, class B>
    requires detail::MixedFloatArgs<A, B>
    static constexpr float Min(A a, B b) { return Min(static_cast<float>(a), static_cast<float>(b)); }
    template <class A, class B>
    requires detail::MixedFloatArgs<A, B>
    static constexpr float Max(A a, B b) { return Max(static_cast<float>(a), static_cast<float>(b)); }
    // 0 for an empty list.
    static constexpr float Min(std::initializer_list<float> values) {
        if (values.size() == 0) return 0.0f;
        float r = *values.begin();
        for (float v : values) r = v < r ? v : r;
        return r;
    }
    static constexpr int Min(std::initializer_list<int> values) {
        if (values.size() == 0) return 0;
        int r = *values.begin();
        for (int v : values) r = v < r ? v : r;
        return r;
    }
    static constexpr float Max(std::initializer_list<float> values) {
        if (values.size() == 0) return 0.0f;
        float r = *values.begin();
        for (float v : values) r = v > r ? v : r;
        return r;
    }
    static constexpr int Max(std::initializer_list<int> values) {
        if (values.size() == 0) return 0;
        int r = *values.begin();
        for (int v : values) r = v > r ? v : r;
        return r;
    }

    // Moves current toward target by at most maxDelta (a negative maxDelta moves away).
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Equal within a relative tolerance of 1e-6 (and an absolute one near zero).
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // Rounding: halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> -0).
    static float Round(float f);
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // The *ToInt variants saturate at the int range and give 0 for NaN.
    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    // Trigonometry in radians, as in the engine.
    static float Sin(float r) { return std::sin(r); }
    static float Cos(float r) { return std::cos(r); }
    static float Tan(float r) { return std::tan(r); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    // t wrapped into [0, length] (like fmod but always positive).
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // t bounced between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    // Shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    // Lerp of angles in degrees along the shortest way (t clamped to 0..1).
    static float LerpAngle(float a, float b, float t) {
        float delta = Repeat(b - a, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return a + delta * Clamp01(t);
    }
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Critically damped spring toward target; velocity is kept by the caller between calls.
    // Pass maxSpeed = Mathf::Infinity for no limit and the frame's delta time.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);

    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // Nearest power of two (ties go up); 0 for value <= 0; at most 2^30.
    static int ClosestPowerOfTwo(int value);
    // Smallest power of two >= value; 0 for value <= 0; at most 2^30.
    static int NextPowerOfTwo(int value);
};

// ---------------------------------------------------------------------------------------------
// Vector2
// ---------------------------------------------------------------------------------------------
struct Vector2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2(const Vector3& v);  // drops z

    static const Vector2 zero, one, up, down, left, right;

    // Index 0 is x, 1 is y; any other index reads y.
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector, or zero when the magnitude is below 1e-5.
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }
    constexpr void Set(float x_, float y_) {
        x = x_;
        y = y_;
    }

    std::string ToString(int decimals = 1) const;
    glm::vec2 ToGlm() const { return {x, y}; }
    static constexpr Vector2 FromGlm(const glm::vec2& v) { return {v.x, v.y}; }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive when to is counter-clockwise from from (x toward y).
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y};
    }
    // The vector turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
};

// ---------------------------------------------------------------------------------------------
// Vector3
// ---------------------------------------------------------------------------------------------
struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}

    static const Vector3 zero, one, up, down, left, right, forward, back;

    // Index 0 is x, 1 is y, 2 is z; any other index reads z.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector, or zero when the magnitude is below 1e-5.
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    constexpr void Set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }

    std::string ToString(int decimals = 1) const;
    glm::vec3 ToGlm() const { return {x, y, z}; }
    static constexpr Vector3 FromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b);
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Moves current toward target by at most maxDistanceDelta, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Unsigned angle in degrees in [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle(from, to) signed by the side of axis that Cross(from, to) lies on (positive = the
    // left-handed rotation about axis, e.g. forward -> right about up is +90).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // v without its component along planeNormal (normal need not be unit); v for a zero normal.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // v's component along onNormal (need not be unit); zero for a zero onNormal.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z};
    }
    // Critically damped spring toward target (see Mathf::SmoothDamp); velocity is kept by the caller.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

// ---------------------------------------------------------------------------------------------
// Vector4
// ---------------------------------------------------------------------------------------------
struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr explicit Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static const Vector4 zero, one;

    // Index 0..3 is x, y, z, w; any other index reads w.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }
    constexpr void Set(float x_, float y_, float z_, float w_) {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
    }
    constexpr Vector3 xyz() const { return {x, y, z}; }

    std::string ToString(int decimals = 1) const;
    glm::vec4 ToGlm() const { return {x, y, z, w}; }
    static constexpr Vector4 FromGlm(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b);
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
};

constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

// Vector operators. == is approximate: equal when the squared distance is below 1e-10.
constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(const Vector2& a) {
    return {-a.x, -a.y};
}
constexpr Vector2 operator*(const Vector2& a, float d) {
    return {a.x * d, a.y * d};
}
constexpr Vector2 operator*(float d, const Vector2& a) {
    return {a.x * d, a.y * d};
}
constexpr Vector2 operator/(const Vector2& a, float d) {
    return {a.x / d, a.y / d};
}
constexpr Vector2& operator+=(Vector2& a, const Vector2& b) {
    return a = a + b;
}
constexpr Vector2& operator-=(Vector2& a, const Vector2& b) {
    return a = a - b;
}
constexpr Vector2& operator*=(Vector2& a, float d) {
    return a = a * d;
}
constexpr Vector2& operator/=(Vector2& a, float d) {
    return a = a / d;
}
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(const Vector3& a, float d) {
    return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator*(float d, const Vector3& a) {
    return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator/(const Vector3& a, float d) {
    return {a.x / d, a.y / d, a.z / d};
}
constexpr Vector3& operator+=(Vector3& a, const Vector3& b) {
    return a = a + b;
}
constexpr Vector3& operator-=(Vector3& a, const Vector3& b) {
    return a = a - b;
}
constexpr Vector3& operator*=(Vector3& a, float d) {
    return a = a * d;
}
constexpr Vector3& operator/=(Vector3& a, float d) {
    return a = a / d;
}
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vector4 operator*(const Vector4& a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator*(float d, const Vector4& a) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator/(const Vector4& a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
}
constexpr Vector4& operator+=(Vector4& a, const Vector4& b) {
    return a = a + b;
}
constexpr Vector4& operator-=(Vector4& a, const Vector4& b) {
    return a = a - b;
}
constexpr Vector4& operator*=(Vector4& a, float d) {
    return a = a * d;
}
constexpr Vector4& operator/=(Vector4& a, float d) {
    return a = a / d;
}
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

// ---------------------------------------------------------------------------------------------
// Quaternion (x, y, z imaginary, w real). a * b applies b first, then a.
// ---------------------------------------------------------------------------------------------
struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    // Index 0..3 is x, y, z, w; any other index reads w.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr void Set(float x_, float y_, float z_, float w_) {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
    }

    // Rotation of Euler angles in degrees: about Z first, then X, then Y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Rotation of angle degrees about axis (normalised here); identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Rotation that maps +Z onto forward and +Y as near as possible onto up. Identity for a zero
    // forward; when up is parallel to forward, the shortest rotation from +Z onto forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    // Shortest rotation taking from's direction onto to's; identity when either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Spherical interpolation along the shortest arc; Slerp clamps t to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shortest arc; t clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Inverse(const Quaternion& q);
    // Angle in degrees between two rotations, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Rotates from toward to by at most maxDegreesDelta (never past to).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Unit quaternion; identity for a (nearly) zero one.
    static Quaternion Normalize(const Quaternion& q);

    // Euler angles (degrees) with Euler(eulerAngles()) == *this, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const { return Normalize(*this); }
    // angle in degrees [0, 360]; for the identity, angle 0 and axis (1, 0, 0).
    void ToAngleAxis(float& angle, Vector3& axis) const;

    std::string ToString(int decimals = 1) const;
    glm::quat ToGlm() const { return glm::quat(w, x, y, z); }
    static constexpr Quaternion FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates v by q (q is expected to be unit length).
Vector3 operator*(const Quaternion& q, const Vector3& v);
// Approximate: the same rotation when Dot > 0.999999.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) > 0.999999f;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

// ---------------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------------
struct Color32;

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color(const Color32& c);  // byte / 255

    static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

    // Index 0..3 is r, g, b, a; any other index reads a.
    constexpr float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const { return Mathf::Max({r, g, b}); }

    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    // "RRGGBB" or "RRGGBBAA", an optional leading '#', either case. nullopt (and a warning) otherwise.
    static std::optional<Color> FromHex(std::string_view rrggbb_or_rrggbbaa);
    // "RRGGBB" (or "RRGGBBAA" withAlpha), upper case, no '#'; components clamped to 0..1.
    std::string ToHex(bool withAlpha = false) const;

    // "RGBA(1.000, 0.000, 0.000, 1.000)" (three decimals by default, as the engine prints colours).
    std::string ToString(int decimals = 3) const;
    glm::vec4 ToGlm() const { return {r, g, b, a}; }
    static constexpr Color FromGlm(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    // Each component clamped to 0..1 (NaN as 0), times 255, rounded.
    Color32(const Color& c);

    std::string ToString() const;
};

constexpr Color::Color(const Color32& c)
    : r(static_cast<float>(c.r) / 255.0f),
      g(static_cast<float>(c.g) / 255.0f),
      b(static_cast<float>(c.b) / 255.0f),
      a(static_cast<float>(c.a) / 255.0f) {}

constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) {
    return !(x == y);
}

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// The engine's yellow is slightly warm: (1, 0.92, 0.016).
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& x, float d) {
    return {x.r * d, x.g * d, x.b * d, x.a * d};
}
constexpr Color operator*(float d, const Color& x) {
    return {x.r * d, x.g * d, x.b * d, x.a * d};
}
constexpr Color operator/(const Color& x, float d) {
    return {x.r / d, x.g / d, x.b / d, x.a / d};
}
constexpr Color& operator+=(Color& x, const Color& y) {
    return x = x + y;
}
constexpr Color& operator-=(Color& x, const Color& y) {
    return x = x - y;
}
constexpr Color& operator*=(Color& x, const Color& y) {
    return x = x * y;
}
constexpr Color& operator*=(Color& x, float d) {
    return x = x * d;
}
constexpr Color& operator/=(Color& x, float d) {
    return x = x / d;
}
// Approximate, like vectors: squared distance of the four components below 1e-10.
constexpr bool operator==(const Color& x, const Color& y) {
    float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
    return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}
constexpr bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

// ---------------------------------------------------------------------------------------------
// Matrix4x4: column-major like glm, m[col * 4 + row]; (row, col) indexes by row first.
// ---------------------------------------------------------------------------------------------
struct Matrix4x4 {
    float m[16] = {};

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    constexpr float& operator()(int row, int col) { return m[(col & 3) * 4 + (row & 3)]; }
    constexpr float operator()(int row, int col) const { return m[(col & 3) * 4 + (row & 3)]; }
    // Index 0..15 in memory (column-major) order; indexes are taken modulo 16.
    constexpr float& operator[](int i) { return m[i & 15]; }
    constexpr float operator[](int i) const { return m[i & 15]; }

    // Translation * Rotation * Scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    // Perspective projection for a left-handed camera looking down +Z: view-space z = near maps
    // to clip depth -1 and z = far to +1 (OpenGL-style [-1, 1] depth, x right, y up in clip space).
    // fov is the vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    // Orthographic projection with the same depth mapping as Perspective.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // Full transform of a point including the projective divide (w = 0 is left undivided).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform of a point (ignores the last row).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Transform of a direction: the upper 3x3 only.
    Vector3 MultiplyVector(const Vector3& v) const;
    // Inverse; the zero matrix (with a warning) when the matrix is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    // Index 0..3; other indexes wrap.
    Vector4 GetColumn(int i) const;
    Vector4 GetRow(int i) const;
    void SetColumn(int i, const Vector4& v);
    void SetRow(int i, const Vector4& v);
    // The translation column, the rotation (of an unsheared TRS), and the lossy scale.
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    Quaternion rotation() const;
    Vector3 lossyScale() const;

    std::string ToString(int decimals = 5) const;
    glm::mat4 ToGlm() const;
    static Matrix4x4 FromGlm(const glm::mat4& g);
};

inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Exact comparison of all sixteen floats.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

// ---------------------------------------------------------------------------------------------
// Rect: x, y is the minimum corner.
// ---------------------------------------------------------------------------------------------
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return Mathf::Min(x, x + width); }
    constexpr float xMax() const { return Mathf::Max(x, x + width); }
    constexpr float yMin() const { return Mathf::Min(y, y + height); }
    constexpr float yMax() const { return Mathf::Max(y, y + height); }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Minimum edges inclusive, maximum edges exclusive.
    constexpr bool Contains(const Vector2& p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // True when the interiors overlap (touching edges do not count).
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    std::string ToString(int decimals = 2) const;
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

// ---------------------------------------------------------------------------------------------
// Bounds: an axis-aligned box. Note the constructor takes the full size (extents = size / 2).
// ---------------------------------------------------------------------------------------------
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetMinMax(const Vector3& mn, const Vector3& mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    // Faces inclusive.
    constexpr bool Contains(const Vector3& p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    // Grows the box to include p.
    constexpr void Encapsulate(const Vector3& p) {
        SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
    }
    constexpr void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    // Touching faces count as intersecting.
    constexpr bool Intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    // The point of the box nearest to p (p itself when inside).
    constexpr Vector3 ClosestPoint(const Vector3& p) const {
        return Vector3::Min(Vector3::Max(p, min()), max());
    }
    constexpr float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

    std::string ToString(int decimals = 2) const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

}  // namespace engine

// fmt support: "{}" prints the same text as ToString().
template <>
struct fmt::formatter<engine::Vector2> : fmt::formatter<std::string_view> {
    auto format(const engine::Vector2& v, format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(v.ToString(), ctx);
    }
};
template <>
struct fmt::formatter<engine::Vector3> : fmt::formatter<std::string_view> {
    auto format(const engine::Vector3& v, format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(v.ToString(), ctx);
    }
};
template <>
struct fmt::formatter<engine::Vector4> : fmt::formatter<std::string_view> {
    auto format(const engine::Vector4& v, format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(v.ToString(), ctx);
    }
};
template <>
struct fmt::formatter<engine::Quaternion> : fmt::formatter<std::string_view> {
    auto format(const engine::Quaternion& v, format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(v.ToString(), ctx);
    }
};
template <>
struct fmt::formatter<engine::Color> : fmt::formatter<std::string_view> {
    auto format(const engine::Color& v, format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(v.ToString(), ctx);
    }
};
template <>
struct fmt::formatter<engine::Rect> : fmt::formatter<std::string_view> {
    auto format(const engine::Rect& v, format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(v.ToString(), ctx);
    }
};
template <>
struct fmt::formatter<engine::Bounds> : fmt::formatter<std::string_view> {
    auto format(const engine::Bounds& v, format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(v.ToString(), ctx);
    }
};
