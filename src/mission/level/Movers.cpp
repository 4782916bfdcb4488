/*
 * Moves level objects and carries the player along with some of them. The movers change transforms
 * in Update: straight ahead, between or up to two markers, or as a row of carriages that wraps
 * around. The two box types work out how far the ground moves under the player and pass that to
 * UpdateSubMove with true; leaving the trigger must send zero and false to end the carry.
 * MainMaSatBox does this in LateUpdate, after Stay has noted the player, while DynamicMaSatBox
 * does it directly in Stay.
 */
#include "mission/level/Movers.h"

#include <cmath>

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/UlqDebug.h"
#include "mission/level/LevelScript.h"
#include "missionapi/Directory.h"

namespace game {

using namespace engine;

namespace {
// An axis other than 0 or 1 yields z, -1 included, so TrainManager checks for -1 before calling
// these.
float& AxisOf(Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
float AxisOf(const Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
}  // namespace

// ---- MoveableEntity

void MoveableEntity::Update() {
    if (isPause) return;
    // A pause also stops the countdown, and the frame that uses up the delay does not move the
    // object yet.
    if (Delay > 0) {
        Delay -= Time::deltaTime();
        return;
    }
    transform()->SetPosition(transform()->position() + transform()->forward() * speed * Time::deltaTime());
}

// ---- MoveableObject, SpecialMoveableObject

void MoveableObject::Start() {
    moveDir = moveDir.normalized();
}

void MoveableObject::Update() {
    if (!isPause) Step(Time::deltaTime());
}

void MoveableObject::Step(float dt) {
    const int axis = Axis();
    const Vector3 local = transform()->localPosition();
    const bool markers = startPoint && endPoint;
    if (reverseDirection) {
        if (reverseTimer > 0) reverseTimer -= dt;
        if (markers && reverseTimer <= 0) {
            const float c = AxisOf(local, axis);
            // startPoint has to be the lower end on this axis and endPoint the upper. The 0.1 s
            // wait after a flip gives the object time to get back inside; without it, the next
            // frame could flip it outwards again.
            if (c <= AxisOf(startPoint->localPosition(), axis) ||
                c >= AxisOf(endPoint->localPosition(), axis)) {
                AxisOf(moveDir, axis) = -AxisOf(moveDir, axis);
                reverseTimer = 0.1f;
            }
        }
    } else if (markers && std::fabs(AxisOf(local, axis) - AxisOf(endPoint->localPosition(), axis)) <= 0.1f) {
        // Stops for good, since speed itself is cleared. The window is 0.2 wide, so a step has to
        // be shorter to be sure of landing in it: at 0.02 s per frame, a speed below 10.
        speed = 0;
    }
    transform()->SetLocalPosition(transform()->localPosition() + moveDir * speed * dt);
}

void SpecialMoveableObject::Update() {
    if (isPause) return;
    // Moves on even frames when IsChan is true and on odd ones otherwise. Only the current frame's
    // time is passed, so the object covers about half the distance that speed suggests.
    const bool even = Time::frameCount() % 2 == 0;
    if (even == IsChan) Step(Time::deltaTime());
}

// ---- TrainManager

int TrainManager::Axis() const {
    // z wins over x when both are set. With -1, for a vertical or zero direction, the carriages
    // line up along z and never wrap.
    if (direction.z != 0) return 2;
    if (direction.x != 0) return 0;
    return -1;
}

void TrainManager::Start() {
    if (!IsPaused) Init();
}

void TrainManager::UnPause() {
    IsPaused = false;
    Init();
}

// Adds to listCarriage without emptying it, so each call, including the one from UnPause, builds
// another full set.
void TrainManager::Init() {
    if (numberOfCarriages <= 0) return;
    if (!CarriagePrefab) {
        UlqDebug::LogWarning("TrainManager '" + gameObject()->name() + "' has no carriage template");
        return;
    }
    const float L = lenghtOfCarriage;
    const Vector3 d = direction.normalized();
    const int axis = Axis();
    Vector3 step;
    if (axis >= 0) AxisOf(step, axis) = AxisOf(d, axis);
    for (int i = 0; i < numberOfCarriages; ++i) {
        GameObject* carriage = Instantiate(CarriagePrefab.get(), transform());
        Transform* t = carriage->transform();
        t->SetLocalScale(Vector3::one);
        t->SetLocalRotation(axis == 0 ? Quaternion::Euler(0, 90, 0) : Quaternion::identity);
        // Later carriages lie farther along the direction, so the back of the list is the leading
        // one, which Update relies on. With L = 10, the first stands 10 past a start marker, but
        // exactly on startPosition.
        const float fi = static_cast<float>(i);
        if (axis < 0)
            t->SetLocalPosition(startPosition + Vector3(0, 0, fi * L));
        else if (startPoint)
            t->SetLocalPosition(startPoint->localPosition() + step * ((fi + 1) * L));
        else
            t->SetLocalPosition(startPosition + step * (fi * L));
        listCarriage.emplace_back(t);
    }
}

void TrainManager::Update() {
    if (IsPaused) return;
    // Destroyed carriages have to go first, as the loop below dereferences each entry. The
    // direction is not normalised for the move, so its length multiplies the speed.
    std::erase_if(listCarriage, [](const Ref<Transform>& t) { return !t; });
    const Vector3 move = direction * speed * Time::deltaTime();
    for (const auto& c : listCarriage) c->SetPosition(c->position() + move);
    const int axis = Axis();
    if (axis < 0 || listCarriage.size() < 2) return;
    if (!resetPoint) {
        LogMissingOnce("TrainManager.resetPoint", "a train without its reset point never wraps");
        return;
    }
    Transform* head = listCarriage.back().get();
    const float h = AxisOf(head->localPosition(), axis);
    const float r = AxisOf(resetPoint->localPosition(), axis);
    const float dir = AxisOf(direction, axis);
    if (!((dir < 0 && h < r) || (dir > 0 && h > r))) return;
    // Heading along +z with length 10, carriages at 6, 16 and 26 and the reset at 25, the leader
    // goes to 6 - 10 = -4. Moving its entry to the front keeps the list in track order.
    Transform* tail = listCarriage.front().get();
    Vector3 p = tail->localPosition();
    AxisOf(p, axis) -= lenghtOfCarriage * AxisOf(direction.normalized(), axis);
    head->SetLocalPosition(p);
    listCarriage.pop_back();
    listCarriage.insert(listCarriage.begin(), Ref<Transform>(head));
}

// ---- MainMaSatBox

void MainMaSatBox::Awake() {
    mCollider = GetComponent<BoxCollider>();
    if (!mCollider) mCollider = gameObject()->AddComponent<BoxCollider>();
}

void MainMaSatBox::Stay(Collider* other) {
    if (ITavikFPSController* player = level::PlayerOnCollider(other)) {
        IsHaveMainPlayerIn = true;
        player_ = player;
    }
}

void MainMaSatBox::OnTriggerExit(Collider* other) {
    ITavikFPSController* player = level::PlayerOnCollider(other);
    if (!player) return;
    player->UpdateSubMove(Vector3::zero, false);
    IsHaveMainPlayerIn = false;
}

void MainMaSatBox::LateUpdate() {
    ITavikFPSController* player = player_ ? player_.get() : level::MainPlayer();
    Transform* pt = TransformOf(player);
    const float dt = Time::deltaTime();
    const bool inside = IsHaveMainPlayerIn && pt;
    if (CalculateSpeed) {
        if (frame < 3) {
            // Until the first measured step the box's own last transform is the reference.
            PreviousMatrix = transform()->localToWorldMatrix();
            if (pt) PreviousLocalPos = transform()->InverseTransformPoint(pt->position());
        } else {
            const Matrix4x4 now = transform()->localToWorldMatrix();
            // Taking the same local point through the old and the new matrix captures turning as
            // well as sliding, so a player standing off-centre on a rotating box is carried around
            // with it.
            const Vector3 displacement =
                now.MultiplyPoint3x4(PreviousLocalPos) - PreviousMatrix.MultiplyPoint3x4(PreviousLocalPos);
            CalculateVel = dt > 0 ? displacement / dt : Vector3::zero;
            CaluclateDeltaTime = dt;
            if (inside) player->UpdateSubMove(displacement, true);
            // The carried position (after the step) is where the next measure starts.
            PreviousMatrix = now;
            if (pt) PreviousLocalPos = transform()->InverseTransformPoint(pt->position());
        }
    } else if (inside) {
        player->UpdateSubMove(transform()->forward() * speed * dt, true);
    }
    ++frame;
}

// ---- DynamicMaSatBox

void DynamicMaSatBox::Awake() {
    mCollider = GetComponent<BoxCollider>();
    if (!mCollider) mCollider = gameObject()->AddComponent<BoxCollider>();
    mMoveRoot = GetComponent<AutoMoveAndRotate>();
    if (!mMoveRoot) {
        UlqDebug::LogError("DynamicMaSat need AutoMoveAndRotate components!!!");
        SetEnabled(false);
    }
}

Vector3 DynamicMaSatBox::CarriedStep(const Vector3& playerPosition, float dt) const {
    if (!mMoveRoot) return Vector3::zero;
    Vector3 d = playerPosition - transform()->position();
    d.y = 0;
    const float r = d.magnitude();
    const float omega = mMoveRoot->rotateDegreesPerSecond.value.y;
    // The small rotation only supplies the direction of travel, sign included, which is why the
    // length uses fabs. Two units from the centre at 90 degrees per second make 2 * 90 * pi / 180
    // = 3.14 units per second.
    const Quaternion q = Quaternion::AngleAxis(omega * dt, transform()->up());
    const Vector3 tangentDir = (q * d - d).normalized();
    const Vector3 tangential = tangentDir * (r * std::fabs(omega) * Mathf::PI / 180);
    return (tangential + mMoveRoot->moveUnitsPerSecond.value) * dt;
}

void DynamicMaSatBox::Stay(Collider* other) {
    // Physics events reach disabled behaviours too: a box without its mover carries nothing.
    if (!enabled() || !mMoveRoot) return;
    ITavikFPSController* player = level::PlayerOnCollider(other);
    if (!player) return;
    player->UpdateSubMove(CarriedStep(TransformOf(player)->position(), Time::deltaTime()), true);
}

void DynamicMaSatBox::OnTriggerExit(Collider* other) {
    // There is no enabled test here: a box disabled while carrying still has to release the
    // player.
    if (ITavikFPSController* player = level::PlayerOnCollider(other))
        player->UpdateSubMove(Vector3::zero, false);
}

}  // namespace game

using engine::Behaviour;
using namespace game;

TAVIK_REGISTER(MoveableEntity, Behaviour) {
    c.Field("isPause", &MoveableEntity::isPause);
    c.Field("speed", &MoveableEntity::speed);
    c.Field("Delay", &MoveableEntity::Delay);
    c.Method("Pause", &MoveableEntity::Pause);
    c.Method("UnPause", &MoveableEntity::UnPause);
}

TAVIK_REGISTER(MoveableObject, Behaviour) {
    c.Field("isPause", &MoveableObject::isPause);
    c.Field("moveDir", &MoveableObject::moveDir);
    c.Field("speed", &MoveableObject::speed);
    c.Field("reverseDirection", &MoveableObject::reverseDirection);
    c.Field("startPoint", &MoveableObject::startPoint);
    c.Field("endPoint", &MoveableObject::endPoint);
    c.Field("x", &MoveableObject::x);
    c.Field("y", &MoveableObject::y);
    c.Field("z", &MoveableObject::z);
    c.Method("Pause", &MoveableObject::Pause);
    c.Method("UnPause", &MoveableObject::UnPause);
}

TAVIK_REGISTER(SpecialMoveableObject, MoveableObject) {
    c.Field("IsChan", &SpecialMoveableObject::IsChan);
}

TAVIK_REGISTER(TrainManager, Behaviour) {
    c.Field("numberOfCarriages", &TrainManager::numberOfCarriages);
    c.Field("lenghtOfCarriage", &TrainManager::lenghtOfCarriage);
    c.Field("speed", &TrainManager::speed);
    c.Field("direction", &TrainManager::direction);
    c.Field("startPosition", &TrainManager::startPosition);
    c.Field("startPoint", &TrainManager::startPoint);
    c.Field("resetPoint", &TrainManager::resetPoint);
    c.Field("CarriagePrefab", &TrainManager::CarriagePrefab);
    c.Field("IsPaused", &TrainManager::IsPaused);
    c.Method("UnPause", &TrainManager::UnPause);
    c.Method("Init", &TrainManager::Init);
}

TAVIK_REGISTER(MainMaSatBox, Behaviour) {
    c.Field("speed", &MainMaSatBox::speed);
    c.Field("CalculateSpeed", &MainMaSatBox::CalculateSpeed);
}

// Registers no fields: Awake takes the collider and the mover from the box's own object.
TAVIK_REGISTER(DynamicMaSatBox, Behaviour) {}
