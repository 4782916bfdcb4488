/*
 * Pins down the conventions and edge cases of the engine's rotations, scalar functions, vectors,
 * matrices, colours, shapes and random numbers by comparing results with values worked out by
 * hand. Comparisons that must allow for rounding go through two helpers: SameRotation, which
 * accepts either sign of a quaternion, and Near, which allows a small distance between points. The
 * tests of pure functions share nothing and can run in any order. The random tests draw from one
 * global generator, so their fixture saves its state before each test and puts it back afterwards,
 * and each test seeds it before drawing.
 */
#include "engine/Math.h"
#include "engine/Log.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using namespace engine;

namespace {

// Same rotation, whichever sign the quaternion carries.
bool SameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-5f) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // and its sign flips when one of them is negated, hence the absolute value. The default
    // tolerance accepts about half a degree: cos(0.26°) is roughly 1 - 1e-5.
    return std::abs(Quaternion::Dot(a, b)) > 1.0f - tol;
}

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    // A NaN component makes this comparison false, so a broken result fails here instead of
    // slipping through.
    if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
    // Returning an AssertionResult rather than a bool lets EXPECT_TRUE print both vectors with
    // five decimals.
    return ::testing::AssertionFailure() << a.ToString(5) << " vs " << b.ToString(5);
}

}  // namespace

// ------------------------------------------------------------------------------ conventions

TEST(MathConventions, AxesAndHandedness) {
    // These lines fix the handedness: Y is up, +Z is forward, and a positive quarter turn about Y
    // takes forward to right. A sign error in Euler shows up as left instead of right.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up) * Vector3::forward, Vector3::right));
    // (1,0,0) x (0,1,0) = (0,0,1), so the usual cross product formula yields forward from right
    // and up.
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
}

TEST(MathConventions, EulerAppliesZThenXThenY) {
    const Vector3 probes[] = {Vector3::forward, Vector3::right, Vector3::up, Vector3{0.3f, -0.5f, 0.8f}};
    const Vector3 angles[] = {{30, 45, 60}, {-20, 170, 5}, {90, 10, 20},
                              {45, 0, 90},  {0, 0, 0},     {300, -45, 720}};
    for (const Vector3& e : angles) {
        // The rightmost factor acts on the vector first, so this product turns about z, then x,
        // then y, although Euler takes its angles in x, y, z order.
        Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                              Quaternion::AngleAxis(e.x, Vector3::right) *
                              Quaternion::AngleAxis(e.z, Vector3::forward);
        Quaternion q = Quaternion::Euler(e);
        // Comparing rotated probes instead of quaternions leaves the sign out of it. The last
        // probe has three different components, so a mix-up of axes cannot cancel out.
        for (const Vector3& p : probes) EXPECT_TRUE(Near(q * p, composed * p)) << e.ToString();
    }
    // The order matters: X-then-Y-then-Z composition gives a different rotation.
    Quaternion other = Quaternion::AngleAxis(60, Vector3::forward) * Quaternion::AngleAxis(45, Vector3::up) *
                       Quaternion::AngleAxis(30, Vector3::right);
    EXPECT_FALSE(SameRotation(Quaternion::Euler(30, 45, 60), other));
}

TEST(MathConventions, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in;
        Vector3 expected;  // the angles eulerAngles gives back (each in [0, 360))
    };
    // Negative and over-large inputs come back wrapped: -30 becomes 330, 370 becomes 10 and -10
    // becomes 350. A pitch of 89 is still short of the gimbal edge, so its angles are unique.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{30, 45, 60}, {30, 45, 60}}, {{-30, 370, -10}, {330, 10, 350}},
        {{10, 180, 0}, {10, 180, 0}}, {{89, 20, 30}, {89, 20, 30}}, {{0, 359.5f, 0}, {0, 359.5f, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_TRUE(Near(e, c.expected, 2e-3f)) << c.in.ToString();
    }
    // Gimbal edges and angles with several representations: the rotation must survive the trip.
    const Vector3 any[] = {{90, 30, 20}, {-90, 45, 10},   {270, 0, 0},
                           {180, 0, 0},  {120, 200, 300}, {90, 0, 0}};
    for (const Vector3& in : any) {
        Quaternion q = Quaternion::Euler(in);
        Vector3 e = q.eulerAngles();
        // With x at 90 or -90 the y and z turns share one axis, so many angle triples describe the
        // same rotation. The angles are therefore put back together and compared as a rotation.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << in.ToString() << " -> " << e.ToString(4);
        for (int i = 0; i < 3; ++i) {
            // The range is half open: a full turn has to be reported as 0, which a result rounded
            // up to 360 would break.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
    // x is the one angle that is still determined at the gimbal edge; y and z may be divided
    // between them in another way than 30 and 20.
    EXPECT_NEAR(Quaternion::Euler(90, 30, 20).eulerAngles().x, 90.0f, 1e-2f);
}

TEST(MathQuaternion, LookRotation) {
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::right) * Vector3::forward, Vector3::right));
    Vector3 dir = Vector3{1, 2, -3}.normalized();
    Quaternion q = Quaternion::LookRotation(dir, Vector3::up);
    EXPECT_TRUE(Near(q * Vector3::forward, dir));
    // The rotated right axis staying horizontal is what no roll means. The next check rules out
    // the upside-down solution, which has a horizontal right axis too.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right, Vector3::up), 0.0f, 1e-5f);  // no roll
    EXPECT_GT((q * Vector3::up).y, 0.0f);
    // A zero direction points nowhere, so the answer is identity rather than a quaternion full of
    // NaN.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    // Forward parallel to up still looks the right way.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up));
    // The direction has length 3, so the function must not rely on being given a unit vector.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::down * 3.0f) * Vector3::forward, Vector3::down));
}

TEST(MathQuaternion, FromToRotation) {
    // The opposite pairs are the hard ones: their cross product is zero, so it supplies no axis,
    // and any perpendicular axis would do. The last pair is parallel with different lengths and
    // needs no turn.
    const std::pair<Vector3, Vector3> cases[] = {
        {Vector3::forward, Vector3::right}, {Vector3::up, Vector3::down}, {Vector3::right, Vector3::left},
        {Vector3::forward, Vector3::back},  {{1, 2, 3}, {-2, 0.5f, 4}},   {{0, 0, 5}, {0, 0, 1}},
    };
    for (const auto& [from, to] : cases) {
        Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // Both ends are normalized because a rotation cannot change length. The check is on where
        // the vector lands, not on the axis, which is not unique for opposite vectors.
        EXPECT_TRUE(Near(q * from.normalized(), to.normalized()))
            << from.ToString() << " -> " << to.ToString();
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(MathQuaternion, InterpolationAndSteps) {
    Quaternion a = Quaternion::identity, b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));  // clamped
    // Twice the way along a 90 degree turn is 180 degrees, where the clamped version above stops
    // at 90.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // The same rotation written with the other sign still takes the short way.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));

    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    // The step is given in degrees: 30 of the 90 available are used, measured back from the start.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(a, b, 30.0f), a), 30.0f, 1e-2f);
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 500.0f), b);  // never past the target

    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_EQ(Quaternion::Inverse(q) * q, Quaternion::identity);
    float angle = 0;
    Vector3 axis;
    // The axis (1, 1, 0) has length 1.41. It must be normalized on the way in, or the quaternion
    // would not be a rotation, and it comes back with unit length.
    Quaternion::AngleAxis(70.0f, Vector3{1, 1, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3{1, 1, 0}.normalized()));
    Quaternion::identity.ToAngleAxis(angle, axis);
    // At zero angle any axis describes the rotation, so the axis is left unchecked.
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity);
}

// ------------------------------------------------------------------------------------ Mathf

TEST(Mathf, RoundHalfToEven) {
    // Ties go to the even neighbour: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2 and 3.5 gives 4. A
    // result of -0.0 for -0.5 also passes, since it compares equal to 0. 1e9 is exact as a float
    // and fits an int, so the cast in the loop is well defined.
    const std::pair<float, float> cases[] = {
        {0.5f, 0.0f},   {1.5f, 2.0f},  {2.5f, 2.0f},  {3.5f, 4.0f},   {-0.5f, 0.0f}, {-1.5f, -2.0f},
        {-2.5f, -2.0f}, {0.49f, 0.0f}, {0.51f, 1.0f}, {-2.6f, -3.0f}, {7.0f, 7.0f},  {1e9f, 1e9f},
    };
    for (auto [in, out] : cases) {
        EXPECT_EQ(Mathf::Round(in), out) << in;
        EXPECT_EQ(Mathf::RoundToInt(in), static_cast<int>(out)) << in;
    }
    // Saturating, never undefined.
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    // Converting a float outside the int range is undefined in C++, so the range has to be tested
    // before the cast; the result is the nearest int limit, and 0 for NaN.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    // A plain cast would cut toward zero and give 0 for both -0.5 and 0.1; floor and ceiling must
    // go to -1 and 1.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
}

TEST(Mathf, ClampLerpAndSteps) {
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    // With equal ends the formula would divide by zero; the answer is fixed at 0 even for a value
    // outside them.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_EQ(Mathf::Clamp(1.5f, 0, 1), 1.0f);  // mixed argument types pick the float overload
    EXPECT_EQ(Mathf::Clamp(-3, 0, 5), 0);
    EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 7.5f}), 7.5f);
    // Zero counts as positive, so the result can be used as a factor without wiping out the other
    // operand.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);

    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);  // no overshoot
    EXPECT_EQ(Mathf::MoveTowards(10, 0, 3), 7.0f);
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, {0, 0, 10}, 4.0f), Vector3(0, 0, 4));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, {0, 0, 1}, 4.0f), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3::Lerp(Vector3::zero, Vector3::one, 3.0f), Vector3::one);

    // The difference is the short way round with its sign: from 350 to 10 is 20 up through 360,
    // not 340 down.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
    // 350 plus half of the 20 degree difference is 360. The result is not wrapped, so callers can
    // get 360 rather than 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    // Repeat keeps negative input inside the range by counting from the floor: -1 + 3 = 2.
    // PingPong turns back at 3, so 4 is one step into the return and gives 2.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    // Again the short way: 5 degrees from 350 toward 10 goes up to 355, not down to 345.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);

    // 5 is 1 away from 4 and 3 away from 8, while 7 is 1 away from 8. Zero gives 0, which is not a
    // power of two.
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(0), 0);
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
}

TEST(Mathf, SmoothDampApproachesWithoutOvershoot) {
    float x = 0, v = 0;
    // 200 steps of 0.02 make 4 seconds, more than 13 smoothing times of 0.3, so only a trace of
    // the distance may remain. v carries the speed from one call to the next and must be kept by
    // the caller.
    for (int i = 0; i < 200; ++i) {
        x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, Mathf::Infinity, 0.02f);
        // ASSERT ends the test at the first overshoot, so one mistake does not fill the log with
        // 200 failures.
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    // Speed limit and a zero step.
    float y = 0, vy = 0;
    // The target is 100 away and the smoothing time short, but at 5 units a second a step of one
    // second may cover no more than 5.
    y = Mathf::SmoothDamp(y, 100.0f, vy, 0.1f, 5.0f, 1.0f);
    EXPECT_LE(y, 5.0f * 1.0f + 1e-3f);
    float before = y;
    EXPECT_EQ(Mathf::SmoothDamp(y, 100.0f, vy, 0.1f, 5.0f, 0.0f), before);
    // A velocity obtained by dividing by the time step would be 0 / 0 in the zero step above, and
    // the NaN would spoil each later call that is handed it.
    EXPECT_FALSE(std::isnan(vy));

    Vector3 p = Vector3::zero, pv;
    for (int i = 0; i < 200; ++i) {
        p = Vector3::SmoothDamp(p, {3, 0, 4}, pv, 0.2f, Mathf::Infinity, 0.02f);
        // The target (3, 0, 4) is 5 from the origin, where the motion starts, so staying within a
        // length of 5 means that it was not passed.
        ASSERT_LE(p.magnitude(), 5.0f + 1e-4f);
    }
    EXPECT_TRUE(Near(p, {3, 0, 4}, 1e-3f));
}

// ---------------------------------------------------------------------------------- vectors

TEST(MathVector, AnglesAndProjections) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::right), 90.0f);
    // A zero vector has no direction; the angle is 0 instead of the NaN that dividing by its
    // length would give.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0.0f);
    // The sign follows the third argument: seen about up, turning from forward to right is
    // positive, in line with a positive Euler y.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f);

    // The normal has length 3 on purpose: the projection must allow for its length, or more than
    // the y part of 5 would be taken away. With a zero normal there is no plane and the vector
    // comes back unchanged.
    EXPECT_EQ(Vector3::ProjectOnPlane({1, 5, 2}, Vector3::up * 3.0f), Vector3(1, 0, 2));
    EXPECT_EQ(Vector3::ProjectOnPlane({1, 5, 2}, Vector3::zero), Vector3(1, 5, 2));
    EXPECT_EQ(Vector3::Project({1, 5, 2}, Vector3::up * 2.0f), Vector3(0, 5, 0));
    // The part along the normal changes sign, -1 to 1, and the part along the surface stays.
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 0, 10}, 2.0f), Vector3(0, 0, 2));

    // Below a small length the vector is treated as having no direction, so noise is not blown up
    // into a unit vector.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
    EXPECT_NE(Vector3(0, 0, 1e-4f), Vector3::zero);  // approximate equality is tight
    EXPECT_EQ(Vector3(0, 0, 1e-6f), Vector3::zero);
    // Narrowing drops z without a cast, and widening back fills it with 0, so the trip loses the
    // 3.
    Vector2 flat = Vector3{1, 2, 3};
    EXPECT_EQ(Vector3(flat), Vector3(1, 2, 0));

    // 2.25 is exact in binary and lies halfway between 2.2 and 2.3; formatting to one decimal
    // takes the even digit.
    EXPECT_EQ(Vector3(1, 2.25f, -3).ToString(), "(1.0, 2.2, -3.0)");
    EXPECT_EQ(fmt::format("{}", Vector2(0.5f, 1)), "(0.5, 1.0)");
    EXPECT_EQ(fmt::format("{}", Quaternion::identity), "(0.0, 0.0, 0.0, 1.0)");
}

// ----------------------------------------------------------------------------------- matrix

TEST(MathMatrix, TrsPointsAndInverse) {
    Quaternion rot = Quaternion::Euler(0, 90, 0);
    // Traced for (0, 0, 1): scaling gives (0, 0, 2), the quarter turn gives (2, 0, 0) and adding
    // (1, 2, 3) gives (3, 2, 3). MultiplyVector leaves out the last step.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, rot, {2, 2, 2});
    // Scale, then rotate (+Z -> +X), then move.
    EXPECT_TRUE(Near(m.MultiplyPoint({0, 0, 1}), {3, 2, 3}));
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3}));
    EXPECT_TRUE(Near(m.MultiplyVector({0, 0, 1}), {2, 0, 0}));
    EXPECT_FLOAT_EQ(m(0, 3), 1.0f);  // (row, col): translation in the last column
    EXPECT_FLOAT_EQ(m.GetColumn(3).y, 2.0f);
    EXPECT_FLOAT_EQ(m.GetRow(2).w, 3.0f);
    EXPECT_TRUE(Near(m.lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(SameRotation(m.rotation(), rot));

    Matrix4x4 inv = m.inverse();
    const Vector3 points[] = {{0, 0, 0}, {5, -2, 7}, {0.1f, 100, -3}};
    // The tolerance is wider here because one point has a coordinate of 100, and rounding grows
    // with the size of the numbers.
    for (const Vector3& p : points) EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f));
    Matrix4x4 id = m * inv;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], Matrix4x4::identity.m[i], 1e-5f) << i;
    // A scale of 0 on y flattens space and makes the determinant 0. There is no inverse, and the
    // zero matrix stands for that instead of infinities.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero);  // singular
    EXPECT_EQ(m.transpose().transpose(), m);
}

TEST(MathMatrix, PerspectiveLooksDownPlusZ) {
    Matrix4x4 p = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.5f, 100.0f);
    // Depth runs from -1 at the near plane to 1 at the far plane. MultiplyPoint divides by w,
    // which the matrix product below does not do.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100.0f}).z, 1.0f, 1e-4f);
    // A point up and to the right in front of the camera lands up and right on screen.
    Vector4 clip = p * Vector4(1, 1, 10, 1);
    // x and y are divided by w later, so their signs mean right and up on screen while w is
    // positive.
    EXPECT_GT(clip.w, 0.0f);
    EXPECT_GT(clip.x, 0.0f);
    EXPECT_GT(clip.y, 0.0f);
    // The top of the field of view maps to y = 1.
    EXPECT_NEAR(p.MultiplyPoint({0, std::tan(30.0f * Mathf::Deg2Rad) * 10.0f, 10.0f}).y, 1.0f, 1e-4f);
}

// ------------------------------------------------------------------------------ colours etc.

TEST(MathColor, BytesAndHex) {
    // All 256 byte values have to survive the trip through float. Going back by truncation could
    // drop one whenever value / 255 * 255 lands just under the whole number.
    for (int i = 0; i < 256; ++i) {
        auto b = static_cast<uint8_t>(i);
        Color32 c{b, b, b, b};
        EXPECT_EQ(Color32(Color(c)), c) << i;
    }
    // Out of range channels are clamped and NaN becomes 0. Half is 127.5, which rounds up to 128.
    EXPECT_EQ(Color32(Color(2.0f, -1.0f, std::nanf(""), 0.5f)), Color32(255, 0, 0, 128));

    // Six digits carry no alpha, so the colour is opaque.
    auto orange = Color::FromHex("FF8000");
    ASSERT_TRUE(orange.has_value());
    EXPECT_EQ(Color32(*orange), Color32(255, 128, 0, 255));
    // The leading # is optional and the case of the digits does not matter. The last pair is
    // alpha: 80 in hex is 128.
    auto translucent = Color::FromHex("#ff800080");
    ASSERT_TRUE(translucent.has_value());
    EXPECT_EQ(Color32(*translucent), Color32(255, 128, 0, 128));
    EXPECT_EQ(translucent->ToHex(true), "FF800080");
    EXPECT_EQ(Color::cyan.ToHex(), "00FFFF");

    LogCapture log;
    // Wrong lengths, a letter that is not a hex digit, and a space. The last text has eight
    // characters like a colour with alpha, so its length would pass and the x has to be caught.
    for (const char* bad : {"", "#", "FF80", "FF8000F", "GG0000", "FF 000", "#FF8000FF00", "0xFF8000"}) {
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;
    }
    EXPECT_TRUE(log.Contains("FromHex", LogLevel::Warn));

    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
    // Alpha takes part in the arithmetic like the other channels: 0.5 + 0.5 is what makes the sum
    // opaque.
    EXPECT_EQ(Color::red * 0.5f + Color::blue * 0.5f, Color(0.5f, 0, 0.5f, 1));
}

TEST(MathShapes, RectAndBounds) {
    // The four numbers are the corner and the size, so this covers x from 0 to 10 and y from 0 to
    // 5. The low edge is inside, the high one is not, and rects laid side by side share no point.
    Rect r{0, 0, 10, 5};
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 2}));  // max edge exclusive
    EXPECT_EQ(r.center(), Vector2(5, 2.5f));
    EXPECT_TRUE(r.Overlaps({9, 4, 5, 5}));
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));  // touching only

    Bounds b{Vector3::zero, {2, 2, 2}};  // center and full size
    EXPECT_EQ(b.extents, Vector3::one);
    // Unlike Rect, Bounds include their far faces.
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    // The box grows just enough to reach the point: x now runs from -1 to 3, which moves the
    // centre to 1, while y and z keep their extent.
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    // The other box covers x from 3 to 5 and meets this one in the plane x = 3, which counts here,
    // whereas touching rects do not overlap. The next one starts at 4.
    EXPECT_TRUE(b.Intersects(Bounds{{4, 0, 0}, {2, 2, 2}}));
    EXPECT_FALSE(b.Intersects(Bounds{{5, 0, 0}, {2, 2, 2}}));
}

// ----------------------------------------------------------------------------------- Random

class RandomTest : public ::testing::Test {
protected:
    // The generator is global, so a seed set by one test would otherwise decide what later code in
    // the same process draws.
    void SetUp() override { saved_ = Random::State(); }
    void TearDown() override { Random::SetState(saved_); }

    static std::vector<float> Draw(int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) out.push_back(Random::value());
        return out;
    }

private:
    RandomState saved_;
};

TEST_F(RandomTest, SameSeedSameSequence) {
    Random::InitState(1234);
    auto first = Draw(20);
    Random::InitState(1234);
    EXPECT_EQ(Draw(20), first);
    Random::InitState(1235);
    EXPECT_NE(Draw(20), first);

    // Save and restore mid-sequence.
    Random::InitState(7);
    // Three values are drawn and dropped so that the saved state lies inside a sequence, not right
    // after seeding.
    Draw(3);
    RandomState mid = Random::State();
    auto tail = Draw(5);
    Random::SetState(mid);
    EXPECT_EQ(Draw(5), tail);

    // Pinned outputs: the derivation from raw mt19937 words must not change (saved games and
    // recorded runs replay these sequences on every platform).
    Random::InitState(42);
    EXPECT_EQ(Random::NextUInt(), 1608637542u);  // std::mt19937 with seed 42
    Random::InitState(42);
    // The declarators of one declaration are evaluated from left to right, so a, b and c take the
    // first, second and third draw. As function arguments their order would be unspecified. The
    // first raw word, 1608637542, leaves 42 modulo 100, the first value expected.
    int a = Random::Range(0, 100), b = Random::Range(0, 100), c = Random::Range(0, 100);
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({42, 67, 76}));
}

// Skipping n outputs leaves the generator where n draws would, across the generator's 624-word
// refills too.
TEST_F(RandomTest, SkipLandsWhereTheDrawsWould) {
    // The counts sit around the block size: nothing, one, just under, exactly one and just over a
    // block of 624, then 5000, which is eight blocks and 8 more.
    for (uint64_t n : {0ull, 1ull, 623ull, 624ull, 625ull, 5000ull}) {
        SCOPED_TRACE(n);
        Random::InitState(11);
        Draw(300);  // mid-block
        RandomState from = Random::State();
        for (uint64_t i = 0; i < n; ++i) (void)Random::NextUInt();
        RandomState drawn = Random::State();
        Random::SetState(from);
        Random::Skip(n);
        // The whole state is compared, not just the next output, so all later draws agree as well.
        EXPECT_TRUE(Random::State() == drawn);
    }
}

TEST_F(RandomTest, RangeBounds) {
    Random::InitState(99);
    std::set<int> seen;
    // Missing one of three values in 2000 fair draws is practically impossible, and the fixed seed
    // makes the outcome repeat from run to run.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // max exclusive
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
    // An empty range has no value below its exclusive end, so the start is returned instead of
    // dividing by a width of 0.
    EXPECT_EQ(Random::Range(5, 5), 5);
    std::set<int> swapped;
    // With the arguments reversed the first is still inclusive and the second exclusive: counting
    // down from 3 gives 3, 2 and 1, not 0.
    for (int i = 0; i < 2000; ++i) swapped.insert(Random::Range(3, 0));
    EXPECT_EQ(swapped, (std::set<int>{1, 2, 3}));  // (max, min]
    // The whole int range does not overflow.
    for (int i = 0; i < 100; ++i)
        (void)Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());

    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 2000; ++i) {
        float f = Random::Range(-1.0f, 4.0f);
        ASSERT_GE(f, -1.0f);
        // The float range may return its upper end, unlike the int range, so this check and the
        // one on value() allow equality.
        ASSERT_LE(f, 4.0f);
        float g = Random::Range(4.0f, -1.0f);
        ASSERT_GE(g, -1.0f);
        ASSERT_LE(g, 4.0f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

TEST_F(RandomTest, GeometricSamples) {
    Random::InitState(5);
    Vector3 sum;
    for (int i = 0; i < 2000; ++i) {
        // The square is compared with 1 because 1 squared is 1, which saves the root.
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
        Vector3 s = Random::onUnitSphere();
        ASSERT_NEAR(s.magnitude(), 1.0f, 1e-5f);
        sum += s;
        Quaternion q = Random::rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // The mean of 2000 independent unit vectors has a length of about 1 / sqrt(2000) = 0.022.
    // Sampling only one half of the sphere would give about 0.5, so 0.1 separates the two clearly.
    EXPECT_LT((sum / 2000.0f).magnitude(), 0.1f);  // no direction favoured
}
