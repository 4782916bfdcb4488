/*
 * A free-flying camera that turns with the mouse and moves with the axes while a fire button is
 * held. Awake stores the starting pose, which V restores, and R loads scene 0.
 */
#include "ai/agent/MoveCameraScript.h"

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"

namespace game {

using namespace engine;

void MoveCameraScript::Awake() {
    origPos = transform()->position();
    origRot = transform()->rotation();
}

void MoveCameraScript::Update() {
    if (Input::GetKeyDown(KeyCode::R)) {
        // Returns at once, as moving a camera whose scene is being replaced has no use.
        SceneManager::LoadScene(0);
        return;
    }
    Transform* t = transform();
    // Read from the transform each frame, so turns made elsewhere, or by the V reset, are carried
    // on from.
    const Vector3 e = t->eulerAngles();
    xRotation = e.x;
    yRotation = e.y;
    currentSpeed = Input::GetKey(KeyCode::LeftShift) ? moveSpeedFast : moveSpeedSlow;
    // An axis or button that isn't set up counts as idle instead of being queried.
    auto axis = [](const char* name) { return Input::AxisExists(name) ? Input::GetAxis(name) : 0.f; };
    auto button = [](const char* name) { return Input::ButtonExists(name) && Input::GetButton(name); };
    if (button("Fire2") || button("Fire1")) {
        yRotation += axis("Mouse X") * rotateSpeed;
        xRotation -= axis("Mouse Y") * rotateSpeed;
        // The zero keeps the camera from rolling.
        t->SetLocalEulerAngles(Vector3(xRotation, yRotation, 0));
        const float up = Input::GetKey(KeyCode::E) ? 0.75f : Input::GetKey(KeyCode::Q) ? -0.75f : 0.f;
        t->Translate(Vector3::forward * (axis("Vertical") * currentSpeed) +
                         Vector3::right * (axis("Horizontal") * currentSpeed) +
                         Vector3::up * (up * currentSpeed),
                     Space::Self);
    }
    // Stands outside the button test, so the reset works without a button held.
    if (Input::GetKeyDown(KeyCode::V)) t->SetPositionAndRotation(origPos, origRot);
}

TAVIK_REGISTER(MoveCameraScript, Behaviour) {
    using M = MoveCameraScript;
    c.Field("rotateSpeed", &M::rotateSpeed);
    c.Field("moveSpeedSlow", &M::moveSpeedSlow);
    c.Field("moveSpeedFast", &M::moveSpeedFast);
    c.Field("showControls", &M::showControls);
}

}  // namespace game
