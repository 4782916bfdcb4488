/*
 * Implements the scalar, vector, quaternion, colour and matrix arithmetic, leaving matrix
 * products, inverses, projections and slerp to glm. Angles go in and out in degrees and are turned
 * into radians just before the trigonometry. Degenerate input, such as a zero-length vector or a
 * singular matrix, mostly yields a fixed fallback like zero or identity instead of a division by
 * zero. Quaternion::Euler and eulerAngles share one axis order and must change together, and both
 * SmoothDamp versions take their decay from the same helper.
 */
#include "engine/Math.h"

#include "engine/Log.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <fmt/format.h>

#include <cstring>

namespace engine {

namespace {

int ClampDecimals(int d) {
    // fmt throws on a negative precision, so the count is forced into 0 to 9 before any ToString
    // uses it.
    return std::clamp(d, 0, 9);
}

// Saturating conversion of an already integral double to int; NaN gives 0.
int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    // Casting an out-of-range double to int is undefined, so both limits are tested first; a
    // double holds each of them exactly.
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Shared SmoothDamp constants: the exponential decay approximated by a cubic (stable at any step).
struct DampStep {
    float omega;
    float decay;
};
DampStep MakeDamp(float smoothTime, float deltaTime) {
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // The cubic stands in for exp(x). With smoothTime 0.5 and deltaTime 0.1, omega is 4 and x is
    // 0.4, giving 1 / 1.49184 = 0.6703, which matches exp(-0.4) to four digits.
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

// ------------------------------------------------------------------------------------- Mathf

float Mathf::Round(float f) {
    // Infinities and NaN come back unchanged, which leaves them for SaturateToInt to deal with in
    // RoundToInt.
    if (!std::isfinite(f)) return f;
    float lower = std::floor(f);
    float diff = f - lower;  // exact for floats: both lie in the same binade or lower is 0
    if (diff > 0.5f) return lower + 1.0f;
    if (diff < 0.5f) return lower;
    // Exactly half: go to the even neighbour.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int Mathf::RoundToInt(float f) {
    return SaturateToInt(static_cast<double>(Round(f)));
}
int Mathf::FloorToInt(float f) {
    return SaturateToInt(std::floor(static_cast<double>(f)));
}
int Mathf::CeilToInt(float f) {
    return SaturateToInt(std::ceil(static_cast<double>(f)));
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Written as a negation so that NaN is caught along with zero and negative steps; the velocity
    // is left as it was.
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps omega finite: a smoothTime of 0 becomes 0.0001, so omega is at most 20000.
    smoothTime = Max(0.0001f, smoothTime);
    DampStep k = MakeDamp(smoothTime, deltaTime);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed. With maxSpeed 10 and smoothTime 0.5 the spring sees
    // a gap of at most 5, and `target` is moved to that nearer point; `originalTo` keeps the real
    // one for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + k.omega * change) * deltaTime;
    currentVelocity = (currentVelocity - k.omega * temp) * k.decay;
    float output = target + (change + temp) * k.decay;
    // Never overshoot the real target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    // Larger values get 2^30, the highest power of two an int can hold; without this the shift
    // below would overflow.
    if (value > (1 << 30)) return 1 << 30;
    int p = 1;
    while (p < value) p <<= 1;
    return p;
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    int upper = NextPowerOfTwo(value);
    if (upper == value) return value;
    int lower = upper >> 1;
    if (value > upper) return upper;  // beyond 2^30
    // A tie goes up: 5 lies 1 from 4 and 3 from 8 and gives 4, while 6 lies 2 from both and gives
    // 8.
    return (value - lower) < (upper - value) ? lower : upper;
}

// ------------------------------------------------------------------------------------ vectors

Vector2 Vector2::normalized() const {
    float mag = magnitude();
    // Vectors of length 1e-5 or less count as having no direction and give zero, so callers must
    // not assume a unit result.
    return mag > 1e-5f ? *this / mag : zero;
}

std::string Vector2::ToString(int decimals) const {
    int d = ClampDecimals(decimals);
    return fmt::format("({:.{}f}, {:.{}f})", x, d, y, d);
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).magnitude();
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 to = target - current;
    float sqr = to.sqrMagnitude();
    // The step is compared squared to save a root when the target is in reach, and the target is
    // returned exactly, so callers can test for arrival with equality. A zero distance must stop
    // here because the line below divides by it. A negative step never arrives and moves away from
    // the target.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    // From (0, 0) towards (3, 4) with a step of 1, the squared distance is 25 and the result is
    // (0.6, 0.8).
    return current + to / std::sqrt(sqr) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then
    // return NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the 2D cross product: from (1, 0) to (0, 1) it is positive, giving +90,
    // and the reverse order gives -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    float sqr = v.sqrMagnitude();
    // Lengths are compared squared, so a root is taken only when the vector is really shortened:
    // (3, 4) limited to 2 becomes (1.2, 1.6).
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

Vector3 Vector3::normalized() const {
    float mag = magnitude();
    return mag > 1e-5f ? *this / mag : zero;
}

std::string Vector3::ToString(int decimals) const {
    int d = ClampDecimals(decimals);
    return fmt::format("({:.{}f}, {:.{}f}, {:.{}f})", x, d, y, d, z, d);
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude();
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 to = target - current;
    float sqr = to.sqrMagnitude();
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqr) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The angle itself does not depend on `axis`; only the side it points to matters. From +X to
    // +Y the cross product is +Z, so an axis of +Z gives +90 and -Z gives -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float sqr = Dot(planeNormal, planeNormal);
    if (sqr < Mathf::Epsilon) return v;
    // Dividing by the squared length means the normal need not be a unit vector: (1, 2, 3) with
    // normal (0, 2, 0) gives (1, 0, 3). For a vanishing normal this returns v and Project returns
    // zero, so the two parts still add up to v.
    return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqr = Dot(onNormal, onNormal);
    if (sqr < Mathf::Epsilon) return zero;
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    DampStep k = MakeDamp(smoothTime, deltaTime);
    // The length of the whole offset is limited, not each axis, so a capped move keeps its
    // direction.
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 goal = current - change;
    Vector3 temp = (currentVelocity + k.omega * change) * deltaTime;
    currentVelocity = (currentVelocity - k.omega * temp) * k.decay;
    Vector3 output = goal + (change + temp) * k.decay;
    // Never overshoot the real target.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = zero;
    }
    return output;
}

Vector4 Vector4::normalized() const {
    float mag = magnitude();
    return mag > 1e-5f ? *this / mag : zero;
}

std::string Vector4::ToString(int decimals) const {
    int d = ClampDecimals(decimals);
    return fmt::format("({:.{}f}, {:.{}f}, {:.{}f}, {:.{}f})", x, d, y, d, z, d, w, d);
}

float Vector4::Distance(const Vector4& a, const Vector4& b) {
    return (a - b).magnitude();
}

// --------------------------------------------------------------------------------- Quaternion

Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + 2w (u x v) + 2 u x (u x v), with u the vector part.
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    // The formula holds for a unit quaternion, and q is not normalised here; any other length
    // would distort the result.
    return v + t * q.w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f, hz = z * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first, so a vector is turned about Z, then X, then Y.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    float mag = axis.magnitude();
    if (!(mag > 1e-12f)) return identity;
    float h = angle * Mathf::Deg2Rad * 0.5f;
    // Dividing by the length here normalises the axis. For 90 degrees about (0, 2, 0), s is 0.7071
    // / 2 = 0.3536, so y and w both come out as 0.7071.
    float s = std::sin(h) / mag;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    float fmag = forward.magnitude();
    if (!(fmag > 1e-12f)) return identity;
    Vector3 z = forward / fmag;
    Vector3 x = Vector3::Cross(up, z);
    float xmag = x.magnitude();
    // When `up` is parallel to the view direction, or zero, it cannot fix the roll, so the
    // shortest turn from +Z is used.
    if (!(xmag > 1e-6f)) return FromToRotation(Vector3::forward, z);
    x = x / xmag;
    // `up` need not be perpendicular to `forward`; the true up axis is rebuilt from the other two,
    // so the basis is orthonormal.
    Vector3 y = Vector3::Cross(z, x);
    glm::mat3 basis(x.ToGlm(), y.ToGlm(), z.ToGlm());  // columns: where +X, +Y, +Z go
    return Normalize(FromGlm(glm::quat_cast(basis)));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    float fm = from.magnitude(), tm = to.magnitude();
    if (!(fm > 1e-12f) || !(tm > 1e-12f)) return identity;
    Vector3 a = from / fm, b = to / tm;
    float d = Mathf::Clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
    if (d >= 1.0f - 1e-7f) return identity;
    if (d <= -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        // If a lies along the X axis the first cross product vanishes, so Y is tried instead.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(a, b);
    // s equals twice the cosine of half the angle, which gives the half-angle terms without
    // trigonometry. For perpendicular vectors d is 0 and s is 1.4142, so w is 0.7071 and the
    // vector part has length 0.7071. Near opposite vectors s goes to 0, hence the separate branch
    // above.
    float s = std::sqrt((1.0f + d) * 2.0f);
    return Normalize({c.x / s, c.y / s, c.z / s, s * 0.5f});
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // glm::slerp takes the shorter arc, and t outside 0 to 1 extrapolates along it.
    return Normalize(FromGlm(glm::slerp(a.ToGlm(), b.ToGlm(), t)));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation; flipping b when the dot product is negative blends along the
    // shorter way.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    Quaternion r{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                 a.w + (sign * b.w - a.w) * t};
    return Normalize(r);
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (!(n > 0.0f)) return identity;
    // Conjugate over squared length, so this is a true inverse even when q is not of unit length.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    // The absolute value above treats q and -q as equal, so the result lies in 0 to 180. Close to
    // 1 acos is dominated by rounding, so turns below about 0.16 degrees are reported as exactly
    // 0.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Angle returns an exact 0 for nearly equal rotations, so this both snaps to the goal and
    // avoids dividing by zero below.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a step of 30, t is 1/3; the cap at 1 prevents overshoot. A
    // negative step turns away from `to`.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float n = std::sqrt(Dot(q, q));
    if (!(n > 1e-12f)) return identity;
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix of q = qY * qX * qZ:
    //   r12 = -sin x,  r02 = sin y cos x,  r22 = cos y cos x,  r10 = cos x sin z,  r11 = cos x cos z.
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (!(n > 1e-12)) return Vector3::zero;
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    double r00 = 1.0 - 2.0 * (qy * qy + qz * qz), r01 = 2.0 * (qx * qy - qw * qz),
           r02 = 2.0 * (qx * qz + qw * qy);
    double r10 = 2.0 * (qx * qy + qw * qz), r11 = 1.0 - 2.0 * (qx * qx + qz * qz),
           r12 = 2.0 * (qy * qz - qw * qx);
    double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    double cosX = std::sqrt(r10 * r10 + r11 * r11);
    // cosX is a length and never negative, so x stays within -90 to 90 and y and z take up the
    // rest.
    double ex = std::atan2(-r12, cosX), ey = 0.0, ez = 0.0;
    // Within about 0.06 degrees of straight up or down, the four terms used here all shrink
    // towards zero and their atan2 would be mostly noise.
    if (cosX > 1e-3) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else if (r12 < 0.0) {
        // Looking straight down (x = +90): only y - z is defined; put it all in y.
        ey = std::atan2(r01, r00);
    } else {
        // Looking straight up (x = -90): only y + z is defined.
        ey = std::atan2(-r01, r00);
    }
    auto wrap = [](double rad) {
        double deg = std::fmod(rad * (180.0 / 3.14159265358979323846), 360.0);
        if (deg < 0.0) deg += 360.0;
        float f = static_cast<float>(deg);
        // Brings angles into 0 up to but not including 360, so -30 becomes 330. A tiny negative
        // angle plus 360 can round up to 360 as a float, which is why it is tested again after the
        // cast.
        return f >= 360.0f ? 0.0f : f;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
    float s = std::sqrt(Mathf::Max(0.0f, 1.0f - cw * cw));
    // Without a measurable turn there is no axis to recover, so +X is reported; `angle` is already
    // set by then.
    if (s < 1e-6f) {
        axis = Vector3::right;
        return;
    }
    axis = Vector3{q.x / s, q.y / s, q.z / s};
}

std::string Quaternion::ToString(int decimals) const {
    int d = ClampDecimals(decimals);
    return fmt::format("({:.{}f}, {:.{}f}, {:.{}f}, {:.{}f})", x, d, y, d, z, d, w, d);
}

// ------------------------------------------------------------------------------------- Colour

namespace {

uint8_t ToByte(float f) {
    if (!(f > 0.0f)) return 0;  // negative and NaN
    if (f >= 1.0f) return 255;
    // The guards above keep the product below 255, so the cast cannot wrap. Halves go to the even
    // value: 0.5 gives 127.5 and then 128.
    return static_cast<uint8_t>(Mathf::RoundToInt(f * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

std::string Color32::ToString() const {
    return fmt::format("RGBA({}, {}, {}, {})", r, g, b, a);
}

std::optional<Color> Color::FromHex(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    // Alpha starts opaque, so six digits leave it at 255: #FF8000 becomes 255, 128, 0, 255.
    uint8_t bytes[4] = {0, 0, 0, 255};
    bool ok = digits.size() == 6 || digits.size() == 8;
    // The length is 6 or 8 whenever the loop runs, so digits[i + 1] is always in range; the first
    // bad digit ends it.
    for (size_t i = 0; ok && i < digits.size(); i += 2) {
        int hi = HexDigit(digits[i]), lo = HexDigit(digits[i + 1]);
        ok = hi >= 0 && lo >= 0;
        if (ok) bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    if (!ok) {
        Log::Warn("Color::FromHex: '{}' is not RRGGBB or RRGGBBAA", text.substr(0, 32));
        return std::nullopt;
    }
    return Color(Color32{bytes[0], bytes[1], bytes[2], bytes[3]});
}

std::string Color::ToHex(bool withAlpha) const {
    // Going through Color32 clamps each channel to 0 to 1 and rounds it to a byte, so values
    // outside that range are lost.
    Color32 c(*this);
    return withAlpha ? fmt::format("{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a)
                     : fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

std::string Color::ToString(int decimals) const {
    int d = ClampDecimals(decimals);
    return fmt::format("RGBA({:.{}f}, {:.{}f}, {:.{}f}, {:.{}f})", r, d, g, d, b, d, a, d);
}

// ------------------------------------------------------------------------------------ Matrix

glm::mat4 Matrix4x4::ToGlm() const {
    // `m` is stored column by column, the same layout glm uses, so the sixteen floats carry over
    // without transposing.
    return glm::make_mat4(m);
}

Matrix4x4 Matrix4x4::FromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    std::memcpy(r.m, glm::value_ptr(g), sizeof(r.m));
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    glm::mat4 t = glm::translate(glm::mat4(1.0f), pos.ToGlm());
    glm::mat4 r = glm::mat4_cast(rot.ToGlm());
    glm::mat4 s = glm::scale(glm::mat4(1.0f), scale.ToGlm());
    // Points are scaled first, then rotated, then moved.
    return FromGlm(t * r * s);
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    return FromGlm(glm::translate(glm::mat4(1.0f), v.ToGlm()));
}
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    return FromGlm(glm::mat4_cast(q.ToGlm()));
}
Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    return FromGlm(glm::scale(glm::mat4(1.0f), v.ToGlm()));
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // Each of these would lead to a division by zero in the projection; the negated tangent test
    // also catches a NaN field of view.
    if (!(aspect != 0.0f) || zNear == zFar || !(std::abs(std::tan(fov * Mathf::Deg2Rad * 0.5f)) > 0.0f)) {
        Log::Warn("Matrix4x4::Perspective: degenerate frustum (fov {}, aspect {}, near {}, far {})", fov,
                  aspect, zNear, zFar);
        return identity;
    }
    // Left-handed, looking along +Z, with depth running from -1 at the near plane to 1 at the far
    // plane.
    return FromGlm(glm::perspectiveLH_NO(fov * Mathf::Deg2Rad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    if (left == right || bottom == top || zNear == zFar) {
        Log::Warn("Matrix4x4::Ortho: degenerate box");
        return identity;
    }
    return FromGlm(glm::orthoLH_NO(left, right, bottom, top, zNear, zFar));
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    glm::vec4 r = ToGlm() * glm::vec4(p.x, p.y, p.z, 1.0f);
    // A point with w of 0 has no finite image, so its coordinates are returned undivided.
    if (r.w == 0.0f) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    const Matrix4x4& a = *this;
    // Ignores the bottom row and skips the divide, so it equals MultiplyPoint only when that row
    // is 0, 0, 0, 1, as TRS produces; a projection needs MultiplyPoint.
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    // Leaves out the fourth column, so directions are turned and scaled but not moved.
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

float Matrix4x4::determinant() const {
    return glm::determinant(ToGlm());
}

Matrix4x4 Matrix4x4::inverse() const {
    float det = determinant();
    if (det == 0.0f || !std::isfinite(det)) {
        // Debug level: a zero scale makes this happen every frame and is not an error by itself.
        Log::Debug("Matrix4x4::inverse: singular matrix, returning zero");
        return zero;
    }
    return FromGlm(glm::inverse(ToGlm()));
}

Matrix4x4 Matrix4x4::transpose() const {
    return FromGlm(glm::transpose(ToGlm()));
}

Vector4 Matrix4x4::GetColumn(int i) const {
    // The mask wraps the index into 0 to 3, so 4 means column 0 and -1 means column 3, and the
    // array is never left.
    int c = i & 3;
    return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int i) const {
    int r = i & 3;
    return {m[r], m[4 + r], m[8 + r], m[12 + r]};
}

void Matrix4x4::SetColumn(int i, const Vector4& v) {
    int c = i & 3;
    m[c * 4] = v.x;
    m[c * 4 + 1] = v.y;
    m[c * 4 + 2] = v.z;
    m[c * 4 + 3] = v.w;
}

void Matrix4x4::SetRow(int i, const Vector4& v) {
    int r = i & 3;
    m[r] = v.x;
    m[4 + r] = v.y;
    m[8 + r] = v.z;
    m[12 + r] = v.w;
}

Vector3 Matrix4x4::lossyScale() const {
    // Lengths carry no sign, so a mirrored axis is lost: a scale of -2 reads back as 2.
    return {GetColumn(0).xyz().magnitude(), GetColumn(1).xyz().magnitude(), GetColumn(2).xyz().magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    // quat_cast expects a pure rotation, so the scale is divided out of each column first; a
    // column too short to normalise comes back as zero and makes the result identity.
    Vector3 c0 = GetColumn(0).xyz().normalized(), c1 = GetColumn(1).xyz().normalized(),
            c2 = GetColumn(2).xyz().normalized();
    if (c0 == Vector3::zero || c1 == Vector3::zero || c2 == Vector3::zero) return Quaternion::identity;
    glm::mat3 basis(c0.ToGlm(), c1.ToGlm(), c2.ToGlm());
    return Quaternion::Normalize(Quaternion::FromGlm(glm::quat_cast(basis)));
}

std::string Matrix4x4::ToString(int decimals) const {
    int d = ClampDecimals(decimals);
    std::string out;
    for (int r = 0; r < 4; ++r) {
        out += fmt::format("{:.{}f}\t{:.{}f}\t{:.{}f}\t{:.{}f}\n", (*this)(r, 0), d, (*this)(r, 1), d,
                           (*this)(r, 2), d, (*this)(r, 3), d);
    }
    return out;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return Matrix4x4::FromGlm(a.ToGlm() * b.ToGlm());
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return Vector4::FromGlm(a.ToGlm() * v.ToGlm());
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        // Exact comparison without tolerance: matrices that differ only by rounding are unequal,
        // and one holding NaN is not equal even to itself.
        if (a.m[i] != b.m[i]) return false;
    }
    return true;
}

// ------------------------------------------------------------------------------ Rect, Bounds

std::string Rect::ToString(int decimals) const {
    int d = ClampDecimals(decimals);
    return fmt::format("(x:{:.{}f}, y:{:.{}f}, width:{:.{}f}, height:{:.{}f})", x, d, y, d, width, d, height,
                       d);
}

std::string Bounds::ToString(int decimals) const {
    return fmt::format("Center: {}, Extents: {}", center.ToString(decimals), extents.ToString(decimals));
}

}  // namespace engine
